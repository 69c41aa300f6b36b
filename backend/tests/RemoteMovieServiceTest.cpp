/*
 * Exercises RemoteMovieService against the scripted local server held by BackendTestContext: each
 * test queues canned answers, makes one service call, then inspects the requests the server
 * recorded. The tests check that each of the seven operations POSTs a JSON body to its own path
 * with the backend headers. They also check that identifiers are percent-encoded in the path but
 * kept raw in the body, that names which are not UTF-8 go out with replacement characters, and
 * that the answer body rather than the status decides success. Dropped connections are retried
 * with waits that the recording sleeper captures, and the last test builds its own client against
 * a server that never answers.
 */
#include "backend/RemoteMovieService.hpp"

#include "backend/APIError.hpp"
#include "backend/tests/support/BackendTestContext.hpp"
#include "platform/http/ErrorChain.hpp"
#include "platform/http/tests/support/SilentServer.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace TVKAPI {
namespace {

using nlohmann::json;
using platform::http::HttpError;
using platform::http::testing::ScriptedAnswer;

// Canned answer bodies, each decodable into one result type; the tests check a single field of
// each, such as the movie id 4101 or the season count 3.
constexpr const char* kMovie =
    R"({"id":4101,"popularity":41.5,"runtime":170,"title":"Copper Meridian","voteAverage":7.9,
  "voteCount":6000})";
constexpr const char* kShow =
    R"({"id":8802,"originalName":"Hollow Tide","numberOfSeasons":3,"name":"Hollow Tide",
  "voteAverage":8.4,"voteCount":5000})";
constexpr const char* kPoster = R"({"posterUrl":"https://i/p.jpg"})";
constexpr const char* kSeason =
    R"({"id":7,"name":"S1","seasonNumber":1,"posterUrl":"https://i/s","episodes":[]})";
constexpr const char* kCredits = R"({"cast":[],"crew":[]})";

// context is declared before service, so its mapping, credentials and client are already built
// when service is initialised; member initialisation follows declaration order.
class RemoteMovieServiceTest : public ::testing::Test {
protected:
    testing::BackendTestContext context;
    RemoteMovieService service{context.mapping, context.credentials, context.client};
};

// Each row pairs the answer to queue and the call to make with the path and JSON body the call
// must send. The film request leaves its last two fields empty and its body holds only the name,
// while the series request fills them with "2" and "5", which appear as season and episode.
TEST_F(RemoteMovieServiceTest, EveryOperationPostsItsRecordToItsAddress) {
    const GetMovieInfoRequest film{"Copper Meridian", {}, {}, {}, {}};
    const GetMovieInfoRequest series{"Hollow Tide", {}, {}, "2", "5"};
    const struct {
        const char* answer;
        std::function<void()> call;
        std::string target;
        json body;
    } rows[] = {
        {kMovie, [&] { EXPECT_EQ(service.getMovieInfo(film).title, "Copper Meridian"); }, "/api/movie",
         json{{"name", "Copper Meridian"}}},
        {kPoster, [&] { EXPECT_EQ(service.getMoviePoster(film).posterUrl, "https://i/p.jpg"); },
         "/api/movie/poster", json{{"name", "Copper Meridian"}}},
        {kShow, [&] { EXPECT_EQ(service.getTvShowInfo(series).numberOfSeasons, 3); }, "/api/tvshow",
         json{{"name", "Hollow Tide"}, {"season", "2"}, {"episode", "5"}}},
        {kPoster, [&] { service.getTvShowPoster(series); }, "/api/tvshow/poster",
         json{{"name", "Hollow Tide"}, {"season", "2"}, {"episode", "5"}}},
        {kSeason,
         [&] {
             // The first field is the series id, used both as the path segment and as "serieId" in
             // the body; the second field becomes the season and the fifth the episode.
             EXPECT_EQ(service.getTvShowSeasonInfo({"8802", "2", {}, {}, "1"}).id, 7);
         },
         "/api/tvshow/8802", json{{"serieId", "8802"}, {"season", "2"}, {"episode", "1"}}},
        {kCredits,
         [&] {
             service.getMovieCredits({"42", {}});
         },
         "/api/movie/credits/42", json{{"id", "42"}}},
        {kCredits,
         [&] {
             service.getTvShowCredits({"8802", {}});
         },
         "/api/tvshow/credits/8802", json{{"id", "8802"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.target);
        // Counting requests before and after the call proves that a 200 answer produces exactly
        // one request and no retry.
        context.server.enqueue(ScriptedAnswer::json(200, row.answer));
        const auto before = context.server.requestCount();
        row.call();
        ASSERT_EQ(context.server.requestCount(), before + 1);
        const auto request = context.server.requests().back();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, row.target);
        EXPECT_EQ(json::parse(request.body), row.body);
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        // The expected header is the fixture's API credential behind the "Basic" scheme.
        EXPECT_EQ(request.header("Authorization"), "Basic YXBpOnRlc3Q=");
    }
}

// An empty id leaves a trailing slash. A segment that is exactly ".." has both dots encoded, while
// dots inside a longer segment stay as they are. Slash, "?", "=", "#" and space are all encoded,
// so the id stays in one path segment.
TEST_F(RemoteMovieServiceTest, AnIdentifierCannotLeaveItsPathSegment) {
    const std::pair<const char*, const char*> rows[] = {
        {"", "/api/movie/credits/"},
        {"a/b", "/api/movie/credits/a%2Fb"},
        {"..", "/api/movie/credits/%2E%2E"},
        {"../../share?ticketId=1#x", "/api/movie/credits/..%2F..%2Fshare%3FticketId%3D1%23x"},
        {"x y", "/api/movie/credits/x%20y"},
    };
    for (const auto& [id, target] : rows) {
        context.server.enqueue(ScriptedAnswer::json(200, kCredits));
        service.getMovieCredits({id, {}});
        const auto request = context.server.requests().back();
        EXPECT_EQ(request.target, target) << id;
        EXPECT_EQ(json::parse(request.body).at("id"), id) << "the body keeps the identifier as given";
    }
}

// U+FFFD is sent as its three UTF-8 bytes. The lone lead byte "\xc3", with no continuation byte
// after it, becomes one replacement character.
TEST_F(RemoteMovieServiceTest, ANameThatIsNotUtf8GoesOutWithReplacementCharacters) {
    // "Café" in Latin-1, and a name cut inside a two-byte sequence.
    const std::pair<std::string, std::string> rows[] = {
        {"Caf\xe9", "Caf\xef\xbf\xbd"},
        {"Ni\xc3", "Ni\xef\xbf\xbd"},
    };
    for (const auto& [name, sent] : rows) {
        context.server.enqueue(ScriptedAnswer::json(200, kMovie));
        EXPECT_EQ(service.getMovieInfo({name, {}, {}, {}, {}}).id, 4101);
        EXPECT_EQ(json::parse(context.server.requests().back().body), (json{{"name", sent}}));
    }
}

// A 404 whose body decodes as a movie still yields the movie.
TEST_F(RemoteMovieServiceTest, TheBodyDecidesNotTheStatus) {
    context.server.enqueue(ScriptedAnswer::json(404, kMovie));
    EXPECT_EQ(service.getMovieInfo({"Copper Meridian", {}, {}, {}, {}}).id, 4101);

    // An empty 200 body fails with noData rather than decoding.
    context.server.enqueue(ScriptedAnswer::json(200, ""));
    const HttpError empty = testing::failureOf([&] {
        service.getMovieInfo({"Copper Meridian", {}, {}, {}, {}});
    });
    EXPECT_TRUE(empty.carries(HttpError::Kind::noData));

    // This cast entry holds only an id and a name, which the credits decoder rejects.
    context.server.enqueue(ScriptedAnswer::json(200, R"({"cast":[{"id":1,"name":"A"}],"crew":[]})"));
    const HttpError bad = testing::failureOf([&] { service.getTvShowCredits({"1", {}}); });
    EXPECT_TRUE(bad.carries(HttpError::Kind::decoding));
    // Three requests for three calls, so neither failure caused a retry.
    EXPECT_EQ(context.server.requestCount(), 3u);
}

// Two dropped connections and then a success. The waits before the second and third attempts grow
// by 1500 ms each time.
TEST_F(RemoteMovieServiceTest, LostConnectionsAreRetriedWithGrowingWaits) {
    context.server.enqueue(ScriptedAnswer::dropConnection());
    context.server.enqueue(ScriptedAnswer::dropConnection());
    context.server.enqueue(ScriptedAnswer::json(200, kPoster));
    EXPECT_EQ(service.getTvShowPoster({"Hollow Tide", {}, {}, "1", "1"}).posterUrl, "https://i/p.jpg");
    using namespace std::chrono_literals;
    EXPECT_EQ(context.sleeper->delays(), (std::vector<std::chrono::milliseconds>{1500ms, 3000ms}));
}

// Each attempt is bounded by the 200 ms idle timeout. Four connections means one first attempt
// plus three retries, with the three waits continuing the 1500 ms steps.
TEST(RemoteMovieServiceSilentServerTest, ACallToASilentServerEndsAfterFourAttempts) {
    using namespace std::chrono_literals;
    platform::http::testing::SilentServer silent;
    const auto sleeper = std::make_shared<platform::http::testing::RecordingSleeper>();
    const platform::http::HttpClient client(
        platform::http::HttpClient::Configuration{.idleTimeout = 200ms, .sleeper = sleeper});
    // Both the API base and the service-desk base point at the silent server.
    const auto mapping = std::make_shared<APIServiceMapping>(
        LocalServiceEnvironmentMapping(silent.baseUrl(), silent.baseUrl() + "/desk"));
    RemoteMovieService service{mapping, Credentials{"YXBpOnRlc3Q=", "amlyYTp0ZXN0"}, client};

    const HttpError error = testing::failureOf([&] {
        service.getMovieInfo({"Copper Meridian", {}, {}, {}, {}});
    });
    EXPECT_EQ(platform::http::findError<APIError>(error), APIError::maxRetryExceeded());
    EXPECT_EQ(silent.connectionCount(), 4u);
    EXPECT_EQ(sleeper->delays(), (std::vector<std::chrono::milliseconds>{1500ms, 3000ms, 4500ms}));
}

} // namespace
} // namespace TVKAPI
