/*
 * Exercises RemoteProgrammeService against the scripted local server in BackendTestContext.
 * Channel lists and single channels are POSTed as JSON with the start date, and the end date when
 * one is given, written as UTC timestamps. A custom guide source is registered with a PUT to the
 * same programme path. A body that decodes wins over any status, and empty or mismatched bodies
 * fail with typed errors and are not resent. One bad element fails the whole list and reports its
 * index. Further tests cover an unconfigured mapping, missing credentials and cancellation from
 * another thread.
 */
#include "backend/RemoteProgrammeService.hpp"

#include "backend/APIError.hpp"
#include "backend/ProdServiceEnvironmentMapping.hpp"
#include "backend/tests/support/BackendTestContext.hpp"
#include "platform/http/ErrorChain.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace TVKAPI {
namespace {

using namespace std::chrono;
using nlohmann::json;
using platform::http::findError;
using platform::http::HttpError;
using platform::http::testing::ScriptedAnswer;

// Midnight UTC of a fixed day; the request bodies show it as midnight with a "Z" suffix.
const Date kToday = Date{sys_days{2024y / March / 1}};

// The programmes are listed in reverse start order to show that the backend's order is kept. The
// second has a null subtitle and no rating, so null and absent optional fields both decode to
// empty.
constexpr const char* kTwoProgrammes = R"([
  {"indexableName":"cnn","startDate":"2024-03-01T10:00:00Z","endDate":"2024-03-01T11:00:00Z","title":"B",
   "rating":5},
  {"indexableName":"bbc.uk","startDate":"2024-03-01T09:00:00Z","endDate":"2024-03-01T10:00:00Z","title":"A",
   "subtitle":null,"summary":"S"}
])";

class RemoteProgrammeServiceTest : public ::testing::Test {
protected:
    testing::BackendTestContext context;
    RemoteProgrammeService service{context.mapping, context.credentials, context.client};
};

TEST_F(RemoteProgrammeServiceTest, ManyChannelsArePostedAsJsonWithTheBackendHeaders) {
    context.server.enqueue(ScriptedAnswer::json(200, kTwoProgrammes));
    // With no end date, the body carries only the channels and startDate.
    const auto programmes = service.getProgrammesByChannels({{"bbc.uk", "cnn"}, kToday, std::nullopt});

    ASSERT_EQ(programmes.size(), 2u);
    EXPECT_EQ(programmes[0].indexableName, "cnn") << "the backend's order is kept";
    EXPECT_EQ(programmes[1].title, "A");
    EXPECT_FALSE(programmes[1].subtitle);
    EXPECT_EQ(programmes[1].summary, "S");
    // A start of 09:00 UTC on the same day equals kToday plus nine hours.
    EXPECT_EQ(programmes[1].startDate, kToday + 9h);

    const auto request = context.server.requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/api/programme/channels");
    EXPECT_EQ(json::parse(request.body),
              (json{{"channels", {"bbc.uk", "cnn"}}, {"startDate", "2024-03-01T00:00:00Z"}}));
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("Authorization"), "Basic YXBpOnRlc3Q=");
    // There is exactly one Authorization header, and the service-desk token header never appears
    // on backend requests.
    EXPECT_EQ(request.headerCount("Authorization"), 1u);
    EXPECT_FALSE(request.header("X-Atlassian-Token"));
}

TEST_F(RemoteProgrammeServiceTest, AChannelNameThatIsNotUtf8GoesOutWithAReplacementCharacter) {
    context.server.enqueue(ScriptedAnswer::json(200, "[]"));
    // The byte "\xff" can never occur in UTF-8, so it is replaced by U+FFFD while the rest of the
    // name is kept.
    service.getProgrammesByChannels({{"tf1.fr", "arte\xff.de"}, kToday, std::nullopt});
    EXPECT_EQ(json::parse(context.server.requests().at(0).body).at("channels"),
              (json{"tf1.fr", "arte\xef\xbf\xbd.de"}));
}

TEST_F(RemoteProgrammeServiceTest, OneChannelAndTheRegistrationShareTheProgrammeAddress) {
    context.server.enqueue(ScriptedAnswer::json(200, "[]"));
    context.server.enqueue(ScriptedAnswer::json(
        200,
        R"({"url":"https://epg.example/g.xml","fileType":"xmltv","refresRate":"daily","isValid":false})"));
    // Passing an end 24 hours after kToday puts midnight of the next day into endDate.
    EXPECT_TRUE(service.getProgrammesByChannel({"bbc.uk", kToday, kToday + 24h}).empty());
    const auto epg = service.createCustomEPGEntry(
        {"https://epg.example/g.xml", CustomEPGRefreshRate::daily, CustomEPGResourceType::xmltv});
    EXPECT_EQ(epg.refresRate, CustomEPGRefreshRate::daily);
    EXPECT_FALSE(epg.isValid);

    const auto requests = context.server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/api/programme");
    EXPECT_EQ(json::parse(requests[0].body), (json{{"channel", "bbc.uk"},
                                                   {"startDate", "2024-03-01T00:00:00Z"},
                                                   {"endDate", "2024-03-02T00:00:00Z"}}));
    // The registration uses PUT on the same path as the single-channel POST. Its refresh rate and
    // file type travel as lowercase strings.
    EXPECT_EQ(requests[1].method, "PUT");
    EXPECT_EQ(requests[1].target, "/api/programme");
    EXPECT_EQ(json::parse(requests[1].body),
              (json{{"url", "https://epg.example/g.xml"}, {"refreshRate", "daily"}, {"fileType", "xmltv"}}));
}

TEST_F(RemoteProgrammeServiceTest, TheBodyDecidesNotTheStatus) {
    // A 500 whose body decodes as a list still returns both programmes.
    context.server.enqueue(ScriptedAnswer::json(500, kTwoProgrammes));
    EXPECT_EQ(service.getProgrammesByChannels({{"cnn"}, kToday, std::nullopt}).size(), 2u);

    // Each row gives the outer error kind and the kind it must carry. An empty 200 answer surfaces
    // as retryFailed wrapping noData, yet only one request is sent. A 204 answer reports noData
    // directly, and an object where a list is expected is wrapped as decoding.
    const struct {
        ScriptedAnswer answer;
        HttpError::Kind top;
        HttpError::Kind carried;
    } failures[] = {
        {ScriptedAnswer::json(200, ""), HttpError::Kind::retryFailed, HttpError::Kind::noData},
        {ScriptedAnswer::json(204, ""), HttpError::Kind::noData, HttpError::Kind::noData},
        {ScriptedAnswer::json(200, R"({"error":"no guide"})"), HttpError::Kind::retryFailed,
         HttpError::Kind::decoding},
    };
    for (const auto& f : failures) {
        context.server.enqueue(f.answer);
        const auto sentBefore = context.server.requestCount();
        const HttpError error = testing::failureOf([&] {
            service.getProgrammesByChannels({{"cnn"}, kToday, std::nullopt});
        });
        EXPECT_EQ(error.kind(), f.top) << f.answer.status << " " << f.answer.body;
        EXPECT_TRUE(error.carries(f.carried)) << error.what();
        EXPECT_EQ(context.server.requestCount(), sentBefore + 1) << "not retried";
    }
}

TEST_F(RemoteProgrammeServiceTest, OneBadProgrammeFailsTheWholeList) {
    // The second programme has no title, so decoding stops with keyNotFound. The path "[1]" is
    // that element's index in the list, and no partial list is returned.
    context.server.enqueue(ScriptedAnswer::json(200, R"([
      {"indexableName":"a","startDate":"2024-03-01T10:00:00Z","endDate":"2024-03-01T11:00:00Z","title":"ok"},
      {"indexableName":"b","startDate":"2024-03-01T10:00:00Z","endDate":"2024-03-01T11:00:00Z"}])"));
    const HttpError error = testing::failureOf([&] {
        service.getProgrammesByChannels({{"a", "b"}, kToday, {}});
    });
    const auto decoding = findError<DecodingError>(error);
    ASSERT_TRUE(decoding);
    EXPECT_EQ(decoding->kind(), DecodingError::Kind::keyNotFound);
    EXPECT_EQ(DecodingError::pathText(decoding->codingPath()), "[1]");
}

TEST_F(RemoteProgrammeServiceTest, AnUnconfiguredBackendSendsNothing) {
    // A default ProdServiceEnvironmentMapping has empty bases, so each address lacks a host. The
    // call fails with invalidAddress before anything reaches the server.
    const RemoteProgrammeService unconfigured(
        std::make_shared<APIServiceMapping>(ProdServiceEnvironmentMapping()), context.credentials,
        context.client);
    const HttpError error = testing::failureOf([&] {
        unconfigured.getProgrammesByChannels({{"a"}, kToday, {}});
    });
    EXPECT_TRUE(error.carries(HttpError::Kind::invalidAddress));
    EXPECT_EQ(context.server.requestCount(), 0u);
}

TEST_F(RemoteProgrammeServiceTest, AMissingCredentialSendsNoAuthorisation) {
    // Empty Credentials. Four 401 answers are queued, enough for one attempt plus three retries
    // ending in maxRetryExceeded, and none of the requests carries an Authorization header.
    const RemoteProgrammeService anonymous(context.mapping, Credentials{}, context.client);
    context.server.enqueue(ScriptedAnswer::json(401, R"({"unauthorized":{}})"));
    context.server.enqueue(ScriptedAnswer::json(401, R"({"unauthorized":{}})"));
    context.server.enqueue(ScriptedAnswer::json(401, R"({"unauthorized":{}})"));
    context.server.enqueue(ScriptedAnswer::json(401, R"({"unauthorized":{}})"));
    const HttpError error = testing::failureOf([&] {
        anonymous.getProgrammesByChannels({{"a"}, kToday, {}});
    });
    EXPECT_EQ(findError<APIError>(error), APIError::maxRetryExceeded());
    for (const auto& request : context.server.requests()) {
        EXPECT_FALSE(request.header("Authorization"));
    }
}

TEST_F(RemoteProgrammeServiceTest, CancellingAWaitingCallCancelsItsRequest) {
    // holdThen keeps the request open until cancellation.
    context.server.enqueue(ScriptedAnswer::holdThen(ScriptedAnswer::json(200, "[]")));
    platform::http::CancellationToken cancellation;
    // The canceller waits until the server has received the request, so the cancel hits a call
    // already in flight. join runs before the checks, so the thread has finished.
    std::thread canceller([&] {
        context.server.waitForRequests(1);
        cancellation.cancel();
    });
    const HttpError error = testing::failureOf([&] {
        service.getProgrammesByChannels({{"a"}, kToday, std::nullopt}, cancellation);
    });
    canceller.join();
    EXPECT_EQ(error.kind(), HttpError::Kind::cancelled);
    EXPECT_EQ(context.server.requestCount(), 1u);
}

} // namespace
} // namespace TVKAPI
