#include "PlayerInformationFixture.hpp"
#include "app/Views/Player/PlayerInformationModel.hpp"

namespace playerinformationtests {
namespace {

using Reached = RecentSaveRule::Reached;

constexpr std::int64_t hour = 3'600'000;

class PlayerResume : public PlayerInformationFixture {
protected:
    PlayerResume() {
        model.setDependencies({&channelsStore, &programmesStore, store.get(), &nowPlaying});
        model.setReporter(&screenReporter);
    }

    std::optional<std::int64_t> resume(const TVKDB::ChannelDao& row, std::int64_t length) {
        model.setChannel(channelOf(row));
        return testsupport::runTask(model.resumeSeconds(length));
    }

    PlayerInformationModel model;
};

TEST_F(PlayerResume, FilmResumesFromItsStoredPosition) {
    addRecent(breakingFilm, 3000.0);
    EXPECT_EQ(resume(breakingFilm, hour), 3000);
}

TEST_F(PlayerResume, NoEntryOrALiveChannelsEntryGivesNoSeek) {
    EXPECT_EQ(resume(breakingFilm, hour), std::nullopt);
    addRecent(abc, 100.0);
    EXPECT_EQ(resume(abc, hour), std::nullopt);
}

TEST_F(PlayerResume, AFailedReadIsReportedAndGivesNoSeek) {
    addRecent(breakingFilm, 100.0);
    breakRecentRow(breakingFilm);
    EXPECT_EQ(resume(breakingFilm, hour), std::nullopt);
    const auto logged = errors();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged.front().rfind("fetching recent for channel " +
                                       movieinfotests::upperId(channelOf(breakingFilm)) + ": ",
                                   0),
              0u)
        << logged.front();
}

class PlayerCloseSave : public PlayerInformationFixture {
protected:
    void close(const TVKDB::ChannelDao& row, std::optional<Reached> reached) {
        testsupport::runTask(
            PlayerInformationModel::saveRecent(&channelsStore, &screenReporter, channelOf(row), reached));
    }
};

TEST_F(PlayerCloseSave, FilmStoresThePositionReached) {
    close(breakingFilm, Reached{7'200'000, 0.5f});
    ASSERT_TRUE(storedRecent(breakingFilm));
    EXPECT_EQ(storedRecent(breakingFilm)->position, 3600.0);
}

TEST_F(PlayerCloseSave, LiveChannelStoresZero) {
    addRecent(abc, 55.0);
    close(abc, Reached{0, 0.3f});
    EXPECT_EQ(storedRecent(abc)->position, 0.0);
}

TEST_F(PlayerCloseSave, FilmClosedBeforeItsFirstReportKeepsItsPositionAndGetsANewDate) {
    addRecent(breakingFilm, 1234.5);
    const auto first = storedRecent(breakingFilm);
    clock = now() + std::chrono::hours(3);

    close(breakingFilm, std::nullopt);
    const auto second = storedRecent(breakingFilm);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->position, 1234.5);
    EXPECT_EQ(second->id, first->id);
    EXPECT_GT(second->lastModifiedDate, first->lastModifiedDate);
}

TEST_F(PlayerCloseSave, FilmWithoutEntryClosedBeforeItsFirstReportStoresZero) {
    close(breakingFilm, std::nullopt);
    ASSERT_TRUE(storedRecent(breakingFilm));
    EXPECT_EQ(storedRecent(breakingFilm)->position, 0.0);
}

TEST_F(PlayerCloseSave, AFailedSaveIsReportedAndKeepsThePreviousEntry) {
    addRecent(breakingFilm, 50.0);
    // The channel's reference can no longer be written: the table is gone for writes.
    appDatabase->write([&](platform::sql::Database& c) {
        c.execute(
            "CREATE TRIGGER refuse BEFORE UPDATE ON DbRecent BEGIN SELECT RAISE(ABORT, 'refused'); END");
    });
    close(breakingFilm, Reached{100'000, 0.5f});
    EXPECT_EQ(storedRecent(breakingFilm)->position, 50.0);
    const auto logged = errors();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged.front().rfind(
                  "saving recent for channel " + movieinfotests::upperId(channelOf(breakingFilm)) + ": ", 0),
              0u)
        << logged.front();
}

} // namespace
} // namespace playerinformationtests
