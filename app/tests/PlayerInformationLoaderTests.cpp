/*
 * Checks what the player information model's loader writes to the overlay's view-model for each
 * kind of channel. Each test opens a player over the fixture's News section, runs the loader to
 * its end, and then reads the control view-model, the logged errors and the scripted server's
 * request count. Live channels are answered from the database (current programme, then next, then
 * the section for zapping); films and episodes are answered over HTTP. The last tests hold an
 * answer back to check that a load overtaken by zapping, or one outliving its player, changes
 * nothing.
 */
#include "PlayerInformationFixture.hpp"

#include <algorithm>

namespace playerinformationtests {
namespace {

using movieinfotests::kMovie;
using movieinfotests::kShow;
using platform::http::testing::ScriptedAnswer;

class PlayerInformationLoader : public PlayerInformationFixture {
protected:
    // The loader of a player opened on the channel, run to its end.
    PlayerControlViewModel& load(const Channel& channel) {
        // open() sets the fixture's opened flag, so its destructor settles pending reads before
        // the stores go; the returned reference lives only as long as screen.
        screen = open(channel);
        testsupport::runTask(screen->information.loader());
        return screen->control;
    }

    // Turns the control's QList into the vector that the fixture's helper takes.
    static std::vector<QString> names(const QList<Channel>& channels) {
        return PlayerInformationFixture::names(std::vector<Channel>(channels.begin(), channels.end()));
    }

    std::unique_ptr<Player> screen;
};

TEST_F(PlayerInformationLoader, LiveChannelGetsItsProgrammesThenItsWholeSectionForZapping) {
    auto& control = load(channelOf(abc));

    EXPECT_EQ(control.informationTitle(), QStringLiteral("ABC News"));
    EXPECT_EQ(control.informationCaption(), QStringLiteral("A"));
    ASSERT_TRUE(control.nextProgramme());
    EXPECT_EQ(control.nextProgramme()->title, QStringLiteral("B"));
    // Every channel of the section, the film and the playing channel included, in order.
    EXPECT_EQ(names(control.zappingChannels()),
              (std::vector<QString>{"ABC News", "Breaking Film", "Tabloid TV"}));
    EXPECT_TRUE(control.showsZappingButton());
    EXPECT_TRUE(errors().empty());
    // Live information comes from the database alone, so the scripted server sees no request.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(PlayerInformationLoader, LiveChannelWithoutGuideDataStillGetsItsZappingList) {
    auto& control = load(channelOf(tabloid));
    EXPECT_FALSE(control.currentProgramme());
    EXPECT_FALSE(control.nextProgramme());
    EXPECT_EQ(control.informationCaption(), QString());
    // Tabloid TV has no guide rows, yet the section read still lists all three channels.
    EXPECT_EQ(control.zappingChannels().size(), 3);
}

TEST_F(PlayerInformationLoader, FailedCurrentProgrammeEndsTheRunBeforeNextAndZapping) {
    // This row has been on air since before "A", so the current-programme read meets it first,
    // fails to decode, and ends the run before next and zapping.
    addBrokenProgramme("abc.news");
    auto& control = load(channelOf(abc));

    EXPECT_FALSE(control.currentProgramme());
    EXPECT_FALSE(control.nextProgramme());
    EXPECT_FALSE(control.showsZappingButton());
    const auto logged = errors();
    ASSERT_EQ(logged.size(), 1u);
    // rfind at position 0 returns 0 only when the text starts with the prefix.
    EXPECT_EQ(logged.front().rfind("getting player info by channel type \"Live\": ", 0), 0u)
        << logged.front();
    EXPECT_EQ(crashReporter.captured().size(), 1u);
    const auto records = logSink->records();
    const auto line = std::find_if(records.begin(), records.end(), [](const auto& record) {
        return record.level == platform::logging::LogLevel::error;
    });
    ASSERT_NE(line, records.end());
    EXPECT_EQ(line->source.function, "loader()");
    EXPECT_EQ(line->source.file, "Views/Player/PlayerControlView");
}

TEST_F(PlayerInformationLoader, FailedZappingListKeepsTheProgrammesLoadedBefore) {
    // The programme reads succeed first; only the section read for zapping meets the undecodable
    // row.
    breakChannelRow(tabloid);
    auto& control = load(channelOf(abc));

    EXPECT_EQ(control.informationCaption(), QStringLiteral("A"));
    EXPECT_TRUE(control.nextProgramme());
    EXPECT_FALSE(control.showsZappingButton());
    ASSERT_EQ(errors().size(), 1u);
}

TEST_F(PlayerInformationLoader, FilmGetsItsInformationAndNoZappingList) {
    // Exactly one answer is queued, matching the single request counted below.
    server.enqueue(ScriptedAnswer::json(200, kMovie));
    auto& control = load(channelOf(breakingFilm));

    EXPECT_EQ(control.informationTitle(), QStringLiteral("Copper Meridian"));
    EXPECT_FALSE(control.showsZappingButton());
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(PlayerInformationLoader, EpisodeGetsItsSeriesInformation) {
    server.enqueue(ScriptedAnswer::json(200, kShow));
    auto& control = load(movieinfotests::episode("Hollow Tide", 1, 1));
    EXPECT_EQ(control.informationTitle(), QStringLiteral("Hollow Tide"));
    EXPECT_FALSE(control.movieInfo());
}

TEST_F(PlayerInformationLoader, FailedFilmInformationIsLoggedAsMovies) {
    // The fallback answers every request with 404, so no information arrives and one error is
    // logged.
    server.setFallback(ScriptedAnswer::json(404, "{}"));
    auto& control = load(channelOf(breakingFilm));

    EXPECT_FALSE(control.movieInfo());
    EXPECT_EQ(control.informationTitle(), QString());
    EXPECT_FALSE(control.showsZappingButton());
    const auto logged = errors();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged.front().rfind("getting player info by channel type \"Movies\": ", 0), 0u)
        << logged.front();
}

TEST_F(PlayerInformationLoader, ZappingPlaysTheNewMediaAndLoadsItsChannelKeepingOtherFields) {
    auto& control = load(channelOf(abc));
    // Clears the calls made by opening, so only the zapping call is compared.
    screen->scripted.clearCalls();

    screen->player.setChannel(channelOf(tabloid));
    EXPECT_EQ(screen->scripted.calls(), QStringList{"switchMedia " + QString::fromStdString(tabloid.url)});
    // The new run replaces the programme fields; the zapping list of the same section stays.
    ASSERT_TRUE(spinUntil([&] { return !control.currentProgramme(); }));
    EXPECT_EQ(control.informationTitle(), QStringLiteral("Tabloid TV"));
    EXPECT_EQ(control.zappingChannels().size(), 3);
}

TEST_F(PlayerInformationLoader, ALoadOvertakenByZappingWritesNothing) {
    // The answer is held until release(), so the first load stays in flight while the zap happens.
    server.enqueue(ScriptedAnswer::holdThen(ScriptedAnswer::json(200, kMovie)));
    screen = open(channelOf(breakingFilm));
    auto first = screen->information.loader();
    ASSERT_TRUE(spinUntil([&] { return server.requestCount() == 1; }));

    server.enqueue(ScriptedAnswer::json(200, kShow));
    screen->player.setChannel(movieinfotests::episode("Hollow Tide", 1, 1));
    // The episode's run finishes first; the released film answer then lets the first loader
    // complete, and it must not overwrite the series fields.
    ASSERT_TRUE(spinUntil([&] { return screen->control.tvShowInfo().has_value(); }));
    server.release();
    testsupport::runTask(std::move(first));

    EXPECT_FALSE(screen->control.movieInfo());
    EXPECT_EQ(screen->control.informationTitle(), QStringLiteral("Hollow Tide"));
}

TEST_F(PlayerInformationLoader, ALoadOutlivingItsPlayerWritesNothing) {
    server.enqueue(ScriptedAnswer::holdThen(ScriptedAnswer::json(200, kMovie)));
    screen = open(channelOf(breakingFilm));
    auto running = screen->information.loader();
    ASSERT_TRUE(spinUntil([&] { return server.requestCount() == 1; }));
    // The player goes while its request is held; finishing the loader afterwards must log no
    // error.
    screen.reset();
    server.release();
    testsupport::runTask(std::move(running));
    EXPECT_TRUE(errors().empty());
}

} // namespace
} // namespace playerinformationtests
