#include "PlayerInformationFixture.hpp"
#include "app/Views/Player/PlayerInformationModel.hpp"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace playerinformationtests {
namespace {

using movieinfotests::kMovie;
using movieinfotests::kShow;
using platform::http::testing::ScriptedAnswer;

class PlayerInformationLoader : public PlayerInformationFixture {
protected:
    PlayerInformationLoader() {
        model.setDependencies({&channelsStore, &programmesStore, store.get(), &nowPlaying});
        model.setReporter(&screenReporter);
    }

    void load(const Channel& channel) {
        model.setChannel(channel);
        testsupport::runTask(model.loader());
    }

    // The loader goes on on the main thread: run its event loop until the backend is asked.
    bool requestArrived() {
        const QDeadlineTimer deadline(10000);
        while (server.requestCount() == 0 && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return server.requestCount() > 0;
    }

    PlayerInformationModel model;
};

TEST_F(PlayerInformationLoader, LiveChannelGetsItsProgrammesThenItsWholeSectionForZapping) {
    load(channelOf(abc));

    EXPECT_EQ(model.currentProgrammeTitle(), QStringLiteral("A"));
    ASSERT_TRUE(model.nextProgramme());
    EXPECT_EQ(model.nextProgramme()->title, QStringLiteral("B"));
    // Every channel of the section, the film and the playing channel included, in order.
    EXPECT_EQ(names(model.zappingChannels()),
              (std::vector<QString>{"ABC News", "Breaking Film", "Tabloid TV"}));
    EXPECT_TRUE(model.hasZappingChannels());
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(PlayerInformationLoader, LiveChannelWithoutGuideDataStillGetsItsZappingList) {
    load(channelOf(tabloid));
    EXPECT_FALSE(model.currentProgramme());
    EXPECT_FALSE(model.nextProgramme());
    EXPECT_EQ(model.zappingChannels().size(), 3u);
}

TEST_F(PlayerInformationLoader, FailedCurrentProgrammeEndsTheRunBeforeNextAndZapping) {
    addBrokenProgramme("abc.news");
    load(channelOf(abc));

    EXPECT_FALSE(model.currentProgramme());
    EXPECT_FALSE(model.nextProgramme());
    EXPECT_TRUE(model.zappingChannels().empty());
    const auto logged = errors();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged.front().rfind("getting player info by channel type \"Live\": ", 0), 0u)
        << logged.front();
    EXPECT_EQ(crashReporter.captured().size(), 1u);
}

TEST_F(PlayerInformationLoader, FailedZappingListKeepsTheProgrammesLoadedBefore) {
    breakChannelRow(tabloid);
    load(channelOf(abc));

    EXPECT_EQ(model.currentProgrammeTitle(), QStringLiteral("A"));
    EXPECT_TRUE(model.nextProgramme());
    EXPECT_TRUE(model.zappingChannels().empty());
    EXPECT_FALSE(model.hasZappingChannels());
    ASSERT_EQ(errors().size(), 1u);
}

TEST_F(PlayerInformationLoader, FilmGetsItsInformationAndNoZappingList) {
    server.enqueue(ScriptedAnswer::json(200, kMovie));
    int zappingChanges = 0;
    QObject::connect(&model, &PlayerInformationModel::zappingChannelsChanged, [&] { ++zappingChanges; });
    load(channelOf(breakingFilm));

    EXPECT_EQ(model.movieTitle(), QStringLiteral("Heat"));
    EXPECT_TRUE(model.zappingChannels().empty());
    EXPECT_EQ(zappingChanges, 0);
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(PlayerInformationLoader, EpisodeGetsItsSeriesInformation) {
    server.enqueue(ScriptedAnswer::json(200, kShow));
    load(movieinfotests::episode("Dark", 1, 1));
    EXPECT_EQ(model.tvShowTitle(), QStringLiteral("Dark"));
    EXPECT_TRUE(model.movieTitle().isEmpty());
}

TEST_F(PlayerInformationLoader, FailedFilmInformationIsLoggedAsMovies) {
    server.setFallback(ScriptedAnswer::json(404, "{}"));
    load(channelOf(breakingFilm));

    EXPECT_FALSE(model.movieInfo());
    EXPECT_TRUE(model.zappingChannels().empty());
    const auto logged = errors();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged.front().rfind("getting player info by channel type \"Movies\": ", 0), 0u)
        << logged.front();
}

TEST_F(PlayerInformationLoader, ANewChannelsLoadKeepsTheOldFieldsUntilItReplacesThem) {
    load(channelOf(abc));
    server.enqueue(ScriptedAnswer::json(200, kMovie));
    load(channelOf(breakingFilm));

    // The film's run set only its information.
    EXPECT_EQ(model.movieTitle(), QStringLiteral("Heat"));
    EXPECT_EQ(model.currentProgrammeTitle(), QStringLiteral("A"));
    EXPECT_EQ(model.zappingChannels().size(), 3u);
}

TEST_F(PlayerInformationLoader, ALoadOvertakenByZappingWritesNothing) {
    server.enqueue(ScriptedAnswer::holdThen(ScriptedAnswer::json(200, kMovie)));
    model.setChannel(channelOf(breakingFilm));
    auto first = model.loader();
    ASSERT_TRUE(requestArrived());

    server.enqueue(ScriptedAnswer::json(200, kShow));
    load(movieinfotests::episode("Dark", 1, 1));
    server.release();
    testsupport::runTask(std::move(first));

    EXPECT_FALSE(model.movieInfo());
    EXPECT_EQ(model.tvShowTitle(), QStringLiteral("Dark"));
}

TEST_F(PlayerInformationLoader, ALoadOutlivingItsModelWritesNothing) {
    auto owned = std::make_unique<PlayerInformationModel>();
    owned->setDependencies({&channelsStore, &programmesStore, store.get(), &nowPlaying});
    owned->setReporter(&screenReporter);
    server.enqueue(ScriptedAnswer::holdThen(ScriptedAnswer::json(200, kMovie)));
    owned->setChannel(channelOf(breakingFilm));
    auto running = owned->loader();
    ASSERT_TRUE(requestArrived());
    owned.reset();
    server.release();
    testsupport::runTask(std::move(running));
    EXPECT_TRUE(errors().empty());
}

} // namespace
} // namespace playerinformationtests
