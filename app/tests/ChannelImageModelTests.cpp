/*
 * Exercises ChannelImageModel, which asks a fetcher for a channel's picture address, keeps that
 * address per indexable name in ChannelImageStore, and downloads the picture from a loopback
 * server. The fixture wires each model to a shared store, network manager, reporter and scripted
 * server whose default answer is a small PNG, then runs the load to its end. Tests then inspect
 * the model's flags, the stored record, the server's request log and the captured log. Further
 * tests cover how PictureDownload classifies failures, which sources RemotePictureModel loads, and
 * which addresses PictureAuthorization gives a header.
 */
#include "app/Views/Pictures/ChannelImageModel.hpp"
#include "app/Views/Pictures/PictureAuthorization.hpp"
#include "app/Views/Pictures/RemotePictureModel.hpp"
#include "platform/cache/JsonCache.hpp"
#include "platform/crash/RecordingCrashReporter.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"
#include "platform/images/PictureNetworkAccessManager.hpp"
#include "platform/logging/CapturingSink.hpp"
#include "platform/tests/support/ProcessUntil.hpp"
#include "support/RunTask.hpp"
#include "support/TestApplication.hpp"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;
using platform::http::testing::LoopbackServer;
using platform::http::testing::ScriptedAnswer;
using testsupport::runTask;
using TVKDB::ChannelType;

// A fetcher that answers what the test says and counts its calls.
class ScriptedFetcher : public ChannelImageFetcher {
    Q_OBJECT
public:
    // What fetch returns; left empty, the channel has no address.
    std::optional<QUrl> answer;
    // Makes fetch throw before it returns any answer.
    bool fails = false;
    // Counts every fetch, throwing ones included, so tests can see whether a stored record spared
    // a lookup.
    int calls = 0;

    QCoro::Task<std::optional<QUrl>> fetch(Channel) override {
        ++calls;
        if (fails) {
            throw std::runtime_error("lookup failed");
        }
        auto copy = answer; // QCoro moves from what co_return names
        co_return copy;
    }

protected:
    // The environment is ignored; answers come only from the fields above.
    void takeEnvironment(const AppEnvironment&) override {}
};

// Encodes an 8 by 12 image of one colour as PNG bytes. Tests compare loaded images against that
// size, and the colour tells two downloads apart.
std::string png(Qt::GlobalColor colour = Qt::blue) {
    QImage image(8, 12, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Each call makes a fresh id, so channels built with the same arguments are still different
// channels. indexableName is the key the store files addresses under.
Channel channel(const QString& name, ChannelType type, const QString& indexableName) {
    Channel value;
    value.id = QUuid::createUuid();
    value.name = name;
    value.channelType = type;
    value.indexableName = indexableName;
    return value;
}

class ChannelImageModelTest : public ::testing::Test {
protected:
    ChannelImageModelTest() {
        log.addSink(sink);
        // Any request with nothing queued or routed for it gets this default PNG.
        server.setFallback(ScriptedAnswer::bytes(200, png(), "image/png"));
    }

    // One appearance of a view: its load runs to the end.
    std::unique_ptr<ChannelImageModel> appear(const Channel& shown, ChannelImageFetcher& fetcher) {
        auto model = std::make_unique<ChannelImageModel>();
        model->setReporter(&reporter);
        model->setStore(&store);
        model->setNetworkManager(&manager);
        model->setAuthorization({QString::fromStdString(server.baseUrl()), QStringLiteral("c2VjcmV0")});
        model->setChannel(shown);
        model->setFetcher(&fetcher);
        runTask(model->loadTask());
        return model;
    }
    // Reads what the store holds for a channel, as a later appearance would find it.
    std::optional<ChannelLogo> record(const Channel& of) { return runTask(store.getLogo(of)); }
    QUrl picture(const char* path) const { return QUrl(QString::fromStdString(server.url(path))); }

    // First: the network manager below needs the application.
    QGuiApplication& application = testsupport::application();
    LoopbackServer server;
    QTemporaryDir caches;
    // The store's clock. Tests move now to age stored records and put it back afterwards.
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
    ChannelImageStore store{caches.path().toStdString(), [this] {
                                return now;
                            }};
    platform::images::PictureNetworkAccessManager manager;
    platform::logging::LogCenter log;
    std::shared_ptr<platform::logging::CapturingSink> sink =
        std::make_shared<platform::logging::CapturingSink>();
    platform::crash::RecordingCrashReporter crashReporter;
    platform::logging::ErrorReporter errorReporter{log, crashReporter};
    ScreenReporter reporter{log, errorReporter};
    const Channel bbc = channel("BBC One", ChannelType::live, "bbc.one");
};

TEST_F(ChannelImageModelTest, AFetcherWithoutAnAddressStoresAndRequestsNothing) {
    ScriptedFetcher fetcher;
    auto model = appear(bbc, fetcher);
    EXPECT_FALSE(model->hasImage());
    EXPECT_FALSE(model->failed());
    EXPECT_FALSE(model->isLoading());
    // No address means no request at all and no record, so the next appearance asks the fetcher
    // again.
    EXPECT_FALSE(model->request());
    EXPECT_EQ(record(bbc), std::nullopt);
    EXPECT_EQ(server.requestCount(), 0u);
    appear(bbc, fetcher);
    EXPECT_EQ(fetcher.calls, 2) << "asked again on the next appearance";
}

TEST_F(ChannelImageModelTest, AFailingFetcherIsLoggedWithTheChannelsIdAndNotReported) {
    ScriptedFetcher fetcher;
    fetcher.fails = true;
    auto model = appear(bbc, fetcher);
    log.flush();
    const auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, platform::logging::LogLevel::error);
    // The channel id is written in upper case without braces.
    EXPECT_EQ(records[0].text, "fetching channel URL for channel \"" +
                                   bbc.id.toString(QUuid::WithoutBraces).toUpper().toStdString() +
                                   "\": lookup failed");
    EXPECT_EQ(records[0].source.file, "Views/ChannelImage");
    EXPECT_EQ(records[0].source.function, "body");
    EXPECT_TRUE(crashReporter.captured().empty());
    // A failed lookup is not a failed picture: failed stays false and nothing is stored.
    EXPECT_FALSE(model->failed());
    EXPECT_EQ(record(bbc), std::nullopt);
    appear(bbc, fetcher);
    EXPECT_EQ(fetcher.calls, 2);
}

TEST_F(ChannelImageModelTest, AFoundAddressIsCachedForEveryChannelOfTheKey) {
    ScriptedFetcher first, second;
    first.answer = picture("/logos/bbc.png");
    second.answer = picture("/logos/other.png");
    auto model = appear(bbc, first);
    EXPECT_TRUE(model->hasImage());
    EXPECT_EQ(model->image().size(), QSize(8, 12));
    EXPECT_FALSE(model->failed());
    EXPECT_EQ(record(bbc), (ChannelLogo{picture("/logos/bbc.png"), ChannelLogoState::valid}));

    // Same indexableName under a new id and name. The stored address is used, so the second
    // fetcher is never asked and the server's second request is for the first address.
    auto sameKey = bbc;
    sameKey.id = QUuid::createUuid();
    sameKey.name = "BBC One HD";
    auto other = appear(sameKey, second);
    EXPECT_EQ(second.calls, 0);
    EXPECT_TRUE(other->hasImage());
    ASSERT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(server.requests()[1].path, "/logos/bbc.png");
}

TEST_F(ChannelImageModelTest, ARefusedPictureIsAPlaceholderForFourteenDaysWithoutRequests) {
    // Each of these statuses, client or server error alike, counts as a refusal.
    for (const int status : {401, 403, 404, 500}) {
        SCOPED_TRACE(status);
        const auto shown = channel("Film " + QString::number(status), ChannelType::vod, "avi");
        ScriptedFetcher fetcher;
        fetcher.answer = picture("/posters/refused.png");
        // Only the next request gets this status. Later ones fall back to the default PNG, which
        // is why the expired refusal at the end loads a picture.
        server.enqueue(ScriptedAnswer::bytes(status, "no", "text/plain"));
        const auto before = server.requestCount();
        auto model = appear(shown, fetcher);
        EXPECT_TRUE(model->failed());
        EXPECT_FALSE(model->hasImage());
        EXPECT_EQ(model->cachedLogo(),
                  (ChannelLogo{picture("/posters/refused.png"), ChannelLogoState::notFound}));
        EXPECT_EQ(record(shown), model->cachedLogo());

        auto again = appear(shown, fetcher);
        EXPECT_TRUE(again->failed());
        EXPECT_FALSE(again->request()) << "no download of a refused address";
        // One request in all: the second appearance finds notFound in the store and neither asks
        // the fetcher nor downloads.
        EXPECT_EQ(server.requestCount(), before + 1);
        EXPECT_EQ(fetcher.calls, 1);
        EXPECT_EQ(record(shown), model->cachedLogo()) << "the refusal keeps its date";

        // Fifteen days is past the fourteen-day life of a refusal. The fetcher is asked again, and
        // the default PNG marks the record valid.
        now += 15 * 24h;
        auto later = appear(shown, fetcher);
        EXPECT_EQ(fetcher.calls, 2) << "looked up again once the refusal expired";
        EXPECT_TRUE(later->hasImage());
        EXPECT_EQ(record(shown), (ChannelLogo{picture("/posters/refused.png"), ChannelLogoState::valid}));
        // Put back so the next status starts from the same clock and finds its own refusal fresh.
        now -= 15 * 24h;
    }
}

TEST_F(ChannelImageModelTest, ADownloadWithoutAnAnswerChangesNothing) {
    QUrl gone;
    {
        LoopbackServer closed; // its port refuses connections once it is gone
        gone = QUrl(QString::fromStdString(closed.url("/logos/bbc.png")));
    }
    ScriptedFetcher fetcher;
    fetcher.answer = gone;
    auto model = appear(bbc, fetcher);
    EXPECT_TRUE(model->failed());
    // A connection that is never answered leaves the record valid rather than notFound, so the
    // address is kept for another try.
    EXPECT_EQ(record(bbc), (ChannelLogo{gone, ChannelLogoState::valid}));
    auto again = appear(bbc, fetcher);
    EXPECT_TRUE(again->request()) << "the cached address is tried again";
    EXPECT_EQ(again->request()->url(), gone);
    // The second appearance took the address from the store, so the fetcher was asked only once.
    EXPECT_EQ(fetcher.calls, 1);
}

// A 2xx answer whose body never arrives whole is a failed transfer, not a refusal of the address.
TEST_F(ChannelImageModelTest, APictureCutOffAfterItsAnswerIsTriedAgainNextTime) {
    const auto bytes = png();
    server.route("/logos/cut.png", [bytes](const httplib::Request&, httplib::Response& res) {
        // Declares 100000 bytes more than the PNG and stops after sending half of it, so the body
        // never reaches its stated length.
        res.set_content_provider(bytes.size() + 100000, "image/png",
                                 [bytes](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (offset > 0) {
                                         return false; // the connection drops after the first part
                                     }
                                     sink.write(bytes.data(), bytes.size() / 2);
                                     return true;
                                 });
    });
    ScriptedFetcher fetcher;
    fetcher.answer = picture("/logos/cut.png");
    auto model = appear(bbc, fetcher);
    EXPECT_TRUE(model->failed());
    EXPECT_FALSE(model->hasImage());
    EXPECT_EQ(model->cachedLogo(), (ChannelLogo{fetcher.answer.value(), ChannelLogoState::valid}));
    EXPECT_EQ(record(bbc), (ChannelLogo{fetcher.answer.value(), ChannelLogoState::valid}))
        << "no notFound for an answer that was not refused";
    auto again = appear(bbc, fetcher);
    EXPECT_TRUE(again->request()) << "the address is downloaded again";
    // Two requests: the second appearance downloads again instead of treating the address as
    // refused.
    EXPECT_EQ(server.requestCount(), 2u);
}

// What each way a download ends counts as: only a status outside 200-299 refuses the address.
TEST_F(ChannelImageModelTest, OnlyAStatusOutside2xxIsARefusal) {
    const auto bytes = png();
    server.route("/cut", [bytes](const httplib::Request&, httplib::Response& res) {
        // Sends the whole PNG but declares 1000 bytes more, so a 200 answer ends early: a
        // transport failure that still has a status.
        res.set_content_provider(bytes.size() + 1000, "image/png",
                                 [bytes](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (offset > 0) {
                                         return false;
                                     }
                                     sink.write(bytes.data(), bytes.size());
                                     return true;
                                 });
    });
    using Failure = PictureDownload::Failure;
    const struct {
        const char* path;
        std::optional<ScriptedAnswer> answer;
        Failure failure;
        std::optional<int> status;
    } cases[] = {
        {"/whole", ScriptedAnswer::bytes(200, bytes, "image/png"), Failure::none, 200},
        {"/cut", std::nullopt, Failure::transport, 200},
        {"/text", ScriptedAnswer::bytes(200, "not a picture", "text/plain"), Failure::undecodable, 200},
        {"/empty", ScriptedAnswer::bytes(204, "", "image/png"), Failure::undecodable, 204},
        {"/missing", ScriptedAnswer::bytes(404, "no", "text/plain"), Failure::refused, 404},
        {"/forbidden", ScriptedAnswer::bytes(403, "no", "text/plain"), Failure::refused, 403},
        {"/broken", ScriptedAnswer::bytes(500, "no", "text/plain"), Failure::refused, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Cases without a queued answer rely on the route set above.
        if (c.answer) {
            server.enqueue(*c.answer);
        }
        const auto result =
            runTask(PictureDownload::fetch(manager, PictureDownload::request(picture(c.path), {})));
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(result.status, c.status);
        // The image is null whenever the download failed, which includes a 2xx body that can't be
        // decoded, such as the empty 204.
        EXPECT_EQ(result.image.isNull(), c.failure != Failure::none);
    }

    QUrl gone;
    {
        LoopbackServer closed; // its port refuses connections once it is gone
        gone = QUrl(QString::fromStdString(closed.url("/logo.png")));
    }
    const auto unanswered = runTask(PictureDownload::fetch(manager, PictureDownload::request(gone, {})));
    EXPECT_EQ(unanswered.failure, Failure::transport);
    // With no connection there is no status at all, unlike the cut transfer.
    EXPECT_EQ(unanswered.status, std::nullopt);
}

TEST_F(ChannelImageModelTest, StoredRecordsWithoutStateAreValidAndWithAnUnknownStateAreLogged) {
    {
        // Writes two raw records straight into the store's cache, one with no state and one with a
        // state value the store does not know. Leaving the scope closes that cache.
        platform::cache::JsonCache cache({ChannelImageStore::cacheName, caches.path().toStdString()});
        cache.setValue({{"object", {{"url", picture("/logos/bbc.png").toString().toStdString()}}}},
                       "bbc.one");
        cache.setValue({{"object", {{"url", "https://logos.example/cnn.png"}, {"state", 2}}}}, "cnn");
    }
    // A second store over the same folder reads the records written above.
    ChannelImageStore reopened(caches.path().toStdString());
    ScriptedFetcher fetcher;
    auto model = std::make_unique<ChannelImageModel>();
    model->setReporter(&reporter);
    model->setStore(&reopened);
    model->setNetworkManager(&manager);
    model->setFetcher(&fetcher);
    model->setChannel(bbc);
    runTask(model->loadTask());
    // A record without a state counts as valid: the picture loads from it and the fetcher is not
    // asked.
    EXPECT_TRUE(model->hasImage());
    EXPECT_EQ(fetcher.calls, 0);

    model = std::make_unique<ChannelImageModel>();
    model->setReporter(&reporter);
    model->setStore(&reopened);
    model->setNetworkManager(&manager);
    model->setFetcher(&fetcher);
    model->setChannel(channel("CNN", ChannelType::live, "cnn"));
    runTask(model->loadTask());
    // The unknown state is neither used nor treated as refused: no lookup, no picture, not failed,
    // and one log line.
    EXPECT_EQ(fetcher.calls, 0);
    EXPECT_FALSE(model->hasImage());
    EXPECT_FALSE(model->failed());
    log.flush();
    ASSERT_EQ(sink->records().size(), 1u);
    // rfind at position 0 checks that the text starts with this prefix.
    EXPECT_EQ(sink->records()[0].text.rfind("fetching channel URL for channel \"", 0), 0u);
}

TEST_F(ChannelImageModelTest, ChannelsWithoutAGuideNameShowTheirOwnLogoAndKeepOutOfTheCache) {
    // Both channels share the indexableName "ext", yet the second is looked up and downloads its
    // own address, and nothing is stored under that name.
    const auto first = channel("Local One", ChannelType::live, "ext");
    const auto second = channel("Local Two", ChannelType::live, "ext");
    ScriptedFetcher firstFetcher, secondFetcher;
    firstFetcher.answer = picture("/logos/one.png");
    secondFetcher.answer = picture("/logos/two.png");
    auto one = appear(first, firstFetcher);
    auto two = appear(second, secondFetcher);
    EXPECT_TRUE(one->hasImage());
    EXPECT_TRUE(two->hasImage());
    EXPECT_EQ(secondFetcher.calls, 1);
    ASSERT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(server.requests()[1].path, "/logos/two.png");
    EXPECT_EQ(record(channel("Film", ChannelType::vod, "ext")), std::nullopt) << "nothing under \"ext\"";

    // The 404 makes one appearance fail. The next appearance gets the default PNG, so the refusal
    // was never stored.
    server.enqueue(ScriptedAnswer::bytes(404, "no", "text/plain"));
    auto refused = appear(first, firstFetcher);
    EXPECT_TRUE(refused->failed());
    auto again = appear(first, firstFetcher);
    EXPECT_TRUE(again->hasImage()) << "a refusal of a channel without a guide name is not kept";
}

TEST_F(ChannelImageModelTest, OnlyTheBackendsOriginGetsTheAuthorization) {
    ScriptedFetcher backend, foreign;
    backend.answer = picture("/api/picon/channel?indexableName=bbc.one");
    // The same server, but written with localhost and the port rather than the base URL given to
    // appear. It is treated as another origin and sent no header.
    foreign.answer = QUrl(QString("http://localhost:%1/logos/bbc.png").arg(server.port()));
    appear(bbc, backend);
    appear(channel("CNN", ChannelType::live, "cnn"), foreign);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The backend's request carries the fixture's credential as a Basic header.
    EXPECT_EQ(requests[0].header("Authorization"), "Basic c2VjcmV0");
    EXPECT_EQ(requests[1].header("Authorization"), std::nullopt);
}

TEST_F(ChannelImageModelTest, AnAddressThatIsNoRemotePictureIsNeverLoadedNorMarked) {
    // For non-network schemes the model reports failed and sends nothing. The address is still
    // stored as valid, not refused.
    for (const char* address :
         {"file:///etc/passwd", "qrc:/Taloven/Main.qml", "data:image/png;base64,AAAA"}) {
        SCOPED_TRACE(address);
        const auto shown = channel(address, ChannelType::vod, "avi");
        ScriptedFetcher fetcher;
        fetcher.answer = QUrl(QString::fromLatin1(address));
        auto model = appear(shown, fetcher);
        EXPECT_TRUE(model->failed());
        EXPECT_FALSE(model->hasImage());
        EXPECT_EQ(record(shown)->state, ChannelLogoState::valid);
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

// A view on screen given another channel loads that channel's picture; what was on the way for the
// first one is dropped, and neither stored as refused nor shown.
TEST_F(ChannelImageModelTest, AViewGivenAnotherChannelLoadsItsPictureAndDropsTheEarlierOne) {
    ScriptedFetcher fetcher;
    fetcher.answer = picture("/logos/first.png");
    // The first download is held at the server until release and then answered 404, so it is still
    // pending when the channel changes.
    server.enqueue(ScriptedAnswer::holdThen(ScriptedAnswer::bytes(404, "no", "text/plain")));
    server.route("/logos/second.png",
                 [second = png(Qt::red)](const httplib::Request&, httplib::Response& res) {
                     res.set_content(second, "image/png");
                 });
    ChannelImageModel model;
    model.setReporter(&reporter);
    model.setStore(&store);
    model.setNetworkManager(&manager);
    model.setFetcher(&fetcher);
    model.setChannel(bbc);
    model.load();
    // processUntil pumps events until the held request reaches the server.
    testsupport::processUntil([&] { return server.requestCount() != 0; });
    ASSERT_EQ(server.requestCount(), 1u);
    ASSERT_TRUE(model.isLoading());

    const auto other = channel("CNN", ChannelType::live, "cnn");
    fetcher.answer = picture("/logos/second.png");
    // Switching channels while the first load waits starts a load for the new one. Its route
    // serves a red PNG, so the colour shows which download was kept.
    model.setChannel(other);
    // Released after the switch: the stale 404 neither marks the first address refused nor makes
    // the model fail.
    server.release();
    testsupport::processUntil([&] { return !model.isLoading() && model.hasImage(); });
    ASSERT_TRUE(model.hasImage());
    EXPECT_EQ(model.image().pixelColor(4, 4), QColor(Qt::red));
    EXPECT_FALSE(model.failed());
    ASSERT_TRUE(model.request());
    EXPECT_EQ(model.request()->url(), picture("/logos/second.png"));
    EXPECT_EQ(record(other), (ChannelLogo{picture("/logos/second.png"), ChannelLogoState::valid}));
    EXPECT_EQ(record(bbc), (ChannelLogo{picture("/logos/first.png"), ChannelLogoState::valid}))
        << "the dropped answer marks nothing";

    // The same channel with other facts (a favourite mark) loads nothing again.
    auto marked = other;
    marked.isFavourite = true;
    const auto asked = server.requestCount();
    // Only the favourite flag differs, so the model keeps its picture and sends no new request.
    model.setChannel(marked);
    EXPECT_FALSE(model.isLoading());
    EXPECT_TRUE(model.hasImage());
    EXPECT_EQ(server.requestCount(), asked);
}

TEST_F(ChannelImageModelTest, AViewClosedDuringItsDownloadIsLeftAlone) {
    ScriptedFetcher fetcher;
    fetcher.answer = picture("/logos/bbc.png");
    server.enqueue(ScriptedAnswer::holdThen(ScriptedAnswer::bytes(200, png(), "image/png")));
    auto model = std::make_unique<ChannelImageModel>();
    model->setStore(&store);
    model->setNetworkManager(&manager);
    model->setChannel(bbc);
    model->setFetcher(&fetcher);
    auto load = model->loadTask();
    testsupport::processUntil([&] { return server.requestCount() != 0; });
    ASSERT_EQ(server.requestCount(), 1u);
    model.reset(); // aborts the download
    server.release();
    // The load still runs to its end after the model is gone, and the stored record stays valid.
    runTask(std::move(load));
    EXPECT_EQ(record(bbc)->state, ChannelLogoState::valid);
}

// The row goes while its picture is still on the way, alone or with the window whose engine holds the
// pipeline: its load ends there and then, without waiting for an event loop that may never run again.
TEST_F(ChannelImageModelTest, ARowDestroyedDuringItsDownloadEndsItsLoadAtOnce) {
    // Two orders: the model alone goes, or the model and then its network manager.
    for (const bool pipelineGoesToo : {false, true}) {
        SCOPED_TRACE(pipelineGoesToo ? "the pipeline goes too" : "the pipeline stays");
        ScriptedFetcher fetcher;
        fetcher.answer = picture("/logos/bbc.png");
        server.enqueue(ScriptedAnswer::holdThen(ScriptedAnswer::bytes(200, png(), "image/png")));
        auto pipeline = std::make_unique<platform::images::PictureNetworkAccessManager>();
        auto model = std::make_unique<ChannelImageModel>();
        model->setStore(&store);
        model->setNetworkManager(pipeline.get());
        model->setChannel(bbc);
        model->setFetcher(&fetcher);
        const auto asked = server.requestCount();
        auto load = model->loadTask();
        testsupport::processUntil([&] { return server.requestCount() != asked; });
        ASSERT_EQ(server.requestCount(), asked + 1);
        model.reset();
        if (pipelineGoesToo) {
            pipeline.reset();
        }
        // The load is ready straight after destruction, without running the event loop.
        EXPECT_TRUE(load.isReady());
    }
    // Lets the held answers go once both rounds are done.
    server.release();
}

TEST_F(ChannelImageModelTest, ARemotePictureLoadsOnlyRemoteAddressesAndTheLatestSourceWins) {
    RemotePictureModel model;
    model.setNetworkManager(&manager);
    // Empty, not an address, and local or inline schemes: none of these loads, and the server sees
    // no request.
    for (const char* source : {"", "not an address", "file:///etc/passwd", "data:image/png;base64,AAAA"}) {
        model.setSource(QString::fromLatin1(source));
        runTask(model.loadTask());
        EXPECT_FALSE(model.hasImage()) << source;
    }
    EXPECT_EQ(server.requestCount(), 0u);

    server.enqueue(ScriptedAnswer::holdThen(ScriptedAnswer::bytes(404, "no", "text/plain")));
    // The first source is held and answered 404 after the second source is set. The model ends
    // with the second picture and is not failed.
    model.setSource(picture("/first.png").toString());
    testsupport::processUntil([&] { return server.requestCount() != 0; });
    model.setSource(picture("/second.png").toString());
    server.release();
    testsupport::processUntil([&] { return !model.isLoading() && model.hasImage(); });
    EXPECT_TRUE(model.hasImage());
    EXPECT_FALSE(model.failed());
}

TEST(PictureAuthorization, OnlyTheBackendsBaseAddressIsAuthorized) {
    const PictureAuthorization authorization{"https://api.example.com", "c2VjcmV0"};
    const struct {
        const char* url;
        bool authorized;
    } cases[] = {
        {"https://api.example.com/api/picon/channel?indexableName=bbc.one", true},
        {"https://api.example.com/other/path.png?x=1&y=2", true},
        {"https://api.example.com", true},
        {"https://API.example.com/logo.png", true}, // hosts are case-insensitive
        {"https://api.example.com:443/logo.png", false},
        {"https://api.example.com:8443/logo.png", false},
        {"https://api.example.com/logo.png#top", false},
        {"https://user@api.example.com/logo.png", false},
        {"http://api.example.com/logo.png", false},
        {"https://api.example.com.evil.example/logo.png", false},
        {"https://cdn.example.com/logo.png", false},
        {"file:///api.example.com", false},
    };
    // Only the exact scheme, host and implicit port of the base address qualify. An explicit port
    // (even 443), a fragment, user info, http, a longer host or another host gives no header. Host
    // case and query strings make no difference.
    for (const auto& c : cases) {
        const auto header = authorization.headerFor(QUrl(QString::fromLatin1(c.url)));
        EXPECT_EQ(header.has_value(), c.authorized) << c.url;
        if (header) {
            EXPECT_EQ(*header, "Basic c2VjcmV0");
        }
    }
    // An empty credential gives no header, even for the backend's own address.
    EXPECT_FALSE(
        (PictureAuthorization{"https://api.example.com", ""}.headerFor(QUrl("https://api.example.com/x"))))
        << "no credential, no header";
}

} // namespace

#include "ChannelImageModelTests.moc"
