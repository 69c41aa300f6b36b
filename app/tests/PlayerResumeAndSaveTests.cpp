/*
 * Drives the player over a scripted media player and a test database to check two things. First,
 * that a film resumes from its stored recent position. Second, that closing the player writes the
 * position reached back. Each test seeds recent entries, opens a Player and feeds it snapshots and
 * time reports. It then waits with spinUntil or settle for the asynchronous reads and writes, and
 * checks the setTime calls, the stored row or the logged errors.
 */
#include "PlayerInformationFixture.hpp"

#include <algorithm>
#include <functional>

namespace playerinformationtests {
namespace {

using platform::media::PlaybackSnapshot;
using platform::media::StreamPlayerState;
using platform::nowplaying::RemoteCommand;

// One hour in milliseconds, the unit of snapshot lengths and time reports.
constexpr std::int64_t hour = 3'600'000;

// The position is a fraction of the length. For example, 7'200'000 ms at 0.5 is 3'600'000 ms,
// which is saved as 3600 s.
PlaybackSnapshot filmSnapshot(std::int64_t length, float position) {
    PlaybackSnapshot snapshot;
    snapshot.length = length;
    snapshot.position = position;
    snapshot.isSeekable = true;
    return snapshot;
}

class PlayerResume : public PlayerInformationFixture {
protected:
    // Opens the player and lets the media play past the first playing report.
    void play(const Channel& channel, std::int64_t length = hour) {
        screen = open(channel);
        screen->control.appear();
        // A position of 0.0001 of an hour is 360 ms, so the media is at its very start.
        screen->scripted.setSnapshot(filmSnapshot(length, 0.0001f));
        screen->scripted.changeTime(300);
    }
    // Keeps only the recorded calls that contain setTime, which are the seeks the player sent.
    QStringList seeks() const { return screen->scripted.calls().filter(QStringLiteral("setTime")); }

    std::unique_ptr<Player> screen;
};

TEST_F(PlayerResume, TheFirstPlayingReportSeeksToTheStoredPosition) {
    addRecent(breakingFilm, 3000.0);
    play(channelOf(breakingFilm));
    ASSERT_TRUE(spinUntil([&] { return !seeks().isEmpty(); }));
    // The stored 3000.0 s becomes a seek to 3'000'000 ms.
    EXPECT_EQ(seeks(), QStringList{"setTime 3000000"});
    EXPECT_TRUE(screen->control.hasSetInitialTime());
}

// Under load libVLC can report playing before it knows the length: the resume waits for the length
// instead of finding no time left to resume to.
TEST_F(PlayerResume, AFirstPlayingReportWithoutLengthResumesOnceTheLengthIsKnown) {
    addRecent(breakingFilm, 3000.0);
    // A length of 0 stands for a first playing report that does not yet know the length.
    play(channelOf(breakingFilm), 0);
    settle();
    EXPECT_TRUE(seeks().isEmpty());
    screen->scripted.setSnapshot(filmSnapshot(hour, 0.0001f));
    screen->scripted.changeTime(600);
    ASSERT_TRUE(spinUntil([&] { return !seeks().isEmpty(); }));
    EXPECT_EQ(seeks(), QStringList{"setTime 3000000"});
}

// libVLC can drop a seek sent in the first moments of playback, after echoing the time asked for:
// while the media plays on from where it was, the resume seek goes again, three sends at most; once
// two reports in a row show it landed, never again.
TEST_F(PlayerResume, ADroppedResumeSeekIsSentAgainUntilItLands) {
    addRecent(breakingFilm, 3000.0);
    play(channelOf(breakingFilm));
    ASSERT_TRUE(spinUntil([&] { return !seeks().isEmpty(); }));
    // The first report echoes the seek target. The next reports climb from 800 ms as if the seek
    // never happened, so a second send follows.
    for (const std::int64_t ticks : {3'000'000, 800, 1600, 2400, 3200}) {
        screen->scripted.changeTime(ticks);
    }
    EXPECT_EQ(seeks().size(), 2);
    // Dropped again: the third send.
    for (const std::int64_t ticks : {3'000'000, 3600, 4400, 5200}) {
        screen->scripted.changeTime(ticks);
    }
    EXPECT_EQ(seeks().size(), 3);
    // Dropped once more, 2 s played on from the third send: no fourth.
    for (const std::int64_t ticks : {3'000'000, 6000, 6400, 7200, 8000}) {
        screen->scripted.changeTime(ticks);
    }
    EXPECT_EQ(seeks().size(), 3);
    // These reports all lie within a few seconds of 3'000'000 ms. They show the seek took, so
    // nothing further is sent before or after settle.
    for (const std::int64_t ticks : {2'998'000, 3'001'000, 3'004'000, 3'007'000}) {
        screen->scripted.changeTime(ticks);
    }
    settle();
    EXPECT_EQ(seeks(), (QStringList{"setTime 3000000", "setTime 3000000", "setTime 3000000"}));
}

TEST_F(PlayerResume, PausingBufferingAndZappingNeverSeekAgain) {
    addRecent(breakingFilm, 100.0);
    addRecent(tabloid, 50.0);
    play(channelOf(breakingFilm));
    ASSERT_TRUE(spinUntil([&] { return !seeks().isEmpty(); }));

    // A pause, a buffering phase and a zap to tabloid, which has its own stored 50 s, must add no
    // seek to the single resume of the first film.
    screen->scripted.changeState(StreamPlayerState::paused);
    screen->scripted.changeTime(900);
    screen->scripted.changeState(StreamPlayerState::buffering);
    screen->scripted.changeTime(1500);
    screen->player.setChannel(channelOf(tabloid));
    screen->scripted.setSnapshot(filmSnapshot(hour, 0.0001f));
    screen->scripted.changeTime(400);
    settle();
    EXPECT_EQ(seeks(), QStringList{"setTime 100000"});
}

TEST_F(PlayerResume, ZappingWhileTheStoredPositionIsReadSeeksNeitherChannel) {
    // A second vod channel, so that both channels would be candidates for a resume seek.
    const auto secondFilm = addChannel(news, "Second Film", TVKDB::ChannelType::vod, 4);
    addRecent(breakingFilm, 3000.0);
    play(channelOf(breakingFilm));
    // The read of the first film's entry is under way when the user zaps to the second.
    screen->player.setChannel(channelOf(secondFilm));
    settle();
    EXPECT_TRUE(seeks().isEmpty());
}

TEST_F(PlayerResume, NoEntryOrALiveChannelsEntryGivesNoSeek) {
    play(channelOf(breakingFilm));
    settle();
    EXPECT_TRUE(seeks().isEmpty());

    // A live channel's stored entry is ignored, so a live channel never resumes.
    addRecent(abc, 100.0);
    play(channelOf(abc));
    settle();
    EXPECT_TRUE(seeks().isEmpty());
}

TEST_F(PlayerResume, WithinTheLastNineSecondsNoSeek) {
    // A stored 3591 s leaves 9 s of the 3600 s length, which is too close to the end to resume.
    addRecent(breakingFilm, 3591.0);
    play(channelOf(breakingFilm));
    settle();
    EXPECT_TRUE(seeks().isEmpty());
}

TEST_F(PlayerResume, AFailedReadIsReportedAndPlaybackGoesOn) {
    addRecent(breakingFilm, 100.0);
    // Damages the stored recent row so that reading it fails.
    breakRecentRow(breakingFilm);
    play(channelOf(breakingFilm));
    // The loader's own look-up of the film may log too, before or after: only the recent's line counts.
    const auto prefix =
        "fetching recent for channel " + movieinfotests::upperId(channelOf(breakingFilm)) + ": ";
    // Counts logged errors that start with the prefix; rfind with position 0 only matches at the
    // start of the line.
    const auto recentLines = [&] {
        const auto logged = errors();
        return std::count_if(logged.begin(), logged.end(),
                             [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    };
    ASSERT_TRUE(spinUntil([&] { return recentLines() > 0; }));
    EXPECT_TRUE(seeks().isEmpty());
    // The failed read logs exactly one line, and the player goes on without seeking.
    EXPECT_EQ(recentLines(), 1);
}

class PlayerCloseSave : public PlayerInformationFixture {
protected:
    // Opens the player; with a snapshot, the media reports once with it.
    std::unique_ptr<Player> openReported(const TVKDB::ChannelDao& row,
                                         std::optional<PlaybackSnapshot> snapshot) {
        // Without a snapshot nothing is reported, which models closing before the media's first
        // report.
        auto screen = open(channelOf(row));
        screen->control.appear();
        if (snapshot) {
            screen->scripted.setSnapshot(*snapshot);
            screen->scripted.changeTime(50);
        }
        return screen;
    }
    // Waits until the stored entry for the row exists and holds exactly this position in seconds.
    bool saved(const TVKDB::ChannelDao& row, double position) {
        return spinUntil([&] {
            const auto recent = storedRecent(row);
            return recent && recent->position == position;
        });
    }
};

TEST_F(PlayerCloseSave, CloseButtonStopsClosesAndSavesThePositionReachedAfterThePlayerHasGone) {
    // Half of a 7'200'000 ms film is 3'600'000 ms, so 3600.0 s is expected.
    auto screen = openReported(breakingFilm, filmSnapshot(7'200'000, 0.5f));
    bool dismissed = false;
    QObject::connect(&screen->player, &PlayerViewModel::dismissRequested, [&] { dismissed = true; });

    screen->control.close();
    EXPECT_TRUE(dismissed);
    EXPECT_TRUE(screen->scripted.calls().contains(QStringLiteral("stop")));
    // Destroys the player; the saved position must still arrive after it is gone.
    screen.reset();
    EXPECT_TRUE(saved(breakingFilm, 3600.0));
}

TEST_F(PlayerCloseSave, LiveChannelSavesZero) {
    addRecent(abc, 55.0);
    // Even with a snapshot at 0.3, a live channel overwrites its stored 55 s with 0.
    auto screen = openReported(abc, filmSnapshot(0, 0.3f));
    screen->control.close();
    EXPECT_TRUE(saved(abc, 0.0));
}

TEST_F(PlayerCloseSave, FilmClosedBeforeItsFirstReportKeepsItsPositionAndGetsANewDate) {
    addRecent(breakingFilm, 1234.5);
    const auto first = storedRecent(breakingFilm);
    // Moves the test clock three hours ahead, so the save's date is later than the seeded one.
    clock = now() + std::chrono::hours(3);

    auto screen = openReported(breakingFilm, std::nullopt);
    screen->control.close();
    ASSERT_TRUE(
        spinUntil([&] { return storedRecent(breakingFilm)->lastModifiedDate > first->lastModifiedDate; }));
    const auto second = storedRecent(breakingFilm);
    EXPECT_EQ(second->position, 1234.5);
    // The same id shows the existing row was updated rather than a new one added.
    EXPECT_EQ(second->id, first->id);
}

// A film starts with reports of no length and of its first moments; the resume seek comes only after
// the first playing report and a read of the stored position. Closing it in that window keeps the
// stored position (and renews the date).
TEST_F(PlayerCloseSave, FilmClosedBeforeItsResumeLandedKeepsItsStoredPosition) {
    const auto starting = [](Player& screen) {
        screen.scripted.setSnapshot(filmSnapshot(0, 0.0f));
        screen.scripted.changeState(StreamPlayerState::buffering);
        screen.scripted.changeTime(0);
    };
    const auto playingFromTheStart = [starting](Player& screen) {
        starting(screen);
        screen.scripted.setSnapshot(filmSnapshot(hour, 0.0001f));
        screen.scripted.changeTime(250);
    };
    struct Case {
        const char* label;
        std::function<void(Player&)> script;
    };
    // Three moments before the resume has landed. In each, the close must keep the stored 3000 s
    // instead of saving the start position.
    const Case cases[] = {
        {"buffering, no length yet", starting},
        {"playing at its start, the stored position not read yet", playingFromTheStart},
        {"seeking, the player not there yet",
         [playingFromTheStart](Player& screen) {
             playingFromTheStart(screen);
             ASSERT_TRUE(spinUntil([&] { return screen.scripted.calls().contains("setTime 3000000"); }));
             // A time the player sent before it took the seek in.
             screen.scripted.setSnapshot(filmSnapshot(hour, 0.0002f));
             screen.scripted.changeTime(700);
         }},
    };
    for (const auto& testCase : cases) {
        // The clock moves forward before seeding and again before opening. The save's date is then
        // later than this round's seed, and each round is later than the last.
        clock = clock + std::chrono::hours(1);
        addRecent(breakingFilm, 3000.0);
        const auto first = storedRecent(breakingFilm);
        clock = clock + std::chrono::hours(1);

        auto screen = openReported(breakingFilm, std::nullopt);
        testCase.script(*screen);
        screen->control.close();
        screen.reset();
        ASSERT_TRUE(spinUntil([&] {
            return storedRecent(breakingFilm)->lastModifiedDate > first->lastModifiedDate;
        })) << testCase.label;
        EXPECT_EQ(storedRecent(breakingFilm)->position, 3000.0) << testCase.label;
        // Lets pending work from this round finish before the next round reseeds the entry.
        settle();
    }
}

TEST_F(PlayerCloseSave, FilmClosedAfterItsResumeLandedSavesThePositionReached) {
    addRecent(breakingFilm, 3000.0);
    auto screen = openReported(breakingFilm, std::nullopt);
    screen->scripted.setSnapshot(filmSnapshot(hour, 0.0001f));
    screen->scripted.changeTime(300);
    ASSERT_TRUE(spinUntil([&] { return screen->scripted.calls().contains("setTime 3000000"); }));
    // 0.875 of an hour is 3'150'000 ms, matching the reported ticks, so 3150 s is saved.
    screen->scripted.setSnapshot(filmSnapshot(hour, 0.875f));
    // Two reports in a row near the target, the second at 3'150'000 ms.
    screen->scripted.changeTime(3'149'500);
    screen->scripted.changeTime(3'150'000);
    screen->control.close();
    EXPECT_TRUE(saved(breakingFilm, 3150.0));
}

TEST_F(PlayerCloseSave, FilmWithNothingToResumeSavesThePositionReachedOnceTheEntryWasRead) {
    // A position of 0 is nothing to resume.
    addRecent(breakingFilm, 0.0);
    auto screen = openReported(breakingFilm, std::nullopt);
    screen->scripted.setSnapshot(filmSnapshot(hour, 0.0001f));
    screen->scripted.changeTime(300);
    // Lets the read of the 0 s entry finish, so the player knows there is nothing to resume.
    settle();
    // A quarter of an hour is 900'000 ms, saved as 900 s.
    screen->scripted.setSnapshot(filmSnapshot(hour, 0.25f));
    screen->scripted.changeTime(900'000);
    screen->control.close();
    EXPECT_TRUE(saved(breakingFilm, 900.0));
}

TEST_F(PlayerCloseSave, FilmWithoutEntryClosedBeforeItsFirstReportSavesZero) {
    // With no entry and no report, the close writes a new entry at 0.
    auto screen = openReported(breakingFilm, std::nullopt);
    screen->control.close();
    EXPECT_TRUE(saved(breakingFilm, 0.0));
}

TEST_F(PlayerCloseSave, ModalCloserAndRemoteStopSaveNothing) {
    addRecent(breakingFilm, 10.0);
    auto screen = openReported(breakingFilm, filmSnapshot(7'200'000, 0.5f));
    // The remote stop command is expected to report 1 and to stop the media.
    EXPECT_EQ(nowPlaying.send(RemoteCommand::stop), 1);
    EXPECT_TRUE(screen->scripted.calls().contains(QStringLiteral("stop")));
    // A change of the modal closer also stops and closes, as the view-model test shows. Neither
    // path may save.
    screen->player.setModalCloser(true);
    screen.reset();
    settle();
    // The stored 10 s is untouched although the media reported 3600 s.
    EXPECT_EQ(storedRecent(breakingFilm)->position, 10.0);
}

TEST_F(PlayerCloseSave, AFailedSaveIsReportedAndKeepsThePreviousEntry) {
    addRecent(breakingFilm, 50.0);
    // The trigger aborts every update of the recent table, so the close's save fails.
    appDatabase->write([&](platform::sql::Database& c) {
        c.execute(
            "CREATE TRIGGER refuse BEFORE UPDATE ON DbRecent BEGIN SELECT RAISE(ABORT, 'refused'); END");
    });
    auto screen = openReported(breakingFilm, filmSnapshot(100'000, 0.5f));
    screen->control.close();
    screen.reset();
    ASSERT_TRUE(spinUntil([&] { return !errors().empty(); }));
    EXPECT_EQ(storedRecent(breakingFilm)->position, 50.0);
    const auto logged = errors();
    // Exactly one error is logged, and it starts with the channel's saving prefix.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged.front().rfind(
                  "saving recent for channel " + movieinfotests::upperId(channelOf(breakingFilm)) + ": ", 0),
              0u)
        << logged.front();
}

} // namespace
} // namespace playerinformationtests
