#pragma once

#include "MovieInfoStoreFixture.hpp"
#include "app/Stores/ChannelsStore.hpp"
#include "app/Stores/ProgrammesStore.hpp"
#include "app/Views/Player/PlayerControlViewModel.hpp"
#include "app/Views/Player/PlayerInformationModel.hpp"
#include "app/Views/Player/PlayerViewModel.hpp"
#include "app/Views/Screen/ScreenReporter.hpp"
#include "database/ProgrammeDao.hpp"
#include "database/RecentDao.hpp"
#include "platform/media/ScriptedStreamPlayer.hpp"
#include "platform/nowplaying/RecordingNowPlayingCenter.hpp"
#include "platform/tests/support/ProcessUntil.hpp"

#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace playerinformationtests {

// 2024-03-10 10:30:00 UTC, the stores' now.
inline TVKDB::Date now() {
    return TVKDB::Date(std::chrono::seconds(1710066600));
}

// The film and series fixture (loopback backend, real database, caches) with the channels and
// programmes stores over the same database and a section of its own:
//   News: live ABC News (guide name abc.news, programmes A on air and B next), film Breaking Film,
//         live Tabloid TV, in this order.
class PlayerInformationFixture : public movieinfotests::MovieInfoStoreFixture {
protected:
    PlayerInformationFixture() {
        news = addSection("Alpha");
        abc =
            addChannel(news, "ABC News", TVKDB::ChannelType::live, 1, std::nullopt, std::nullopt, "abc.news");
        breakingFilm = addChannel(news, "Breaking Film", TVKDB::ChannelType::vod, 2);
        tabloid = addChannel(news, "Tabloid TV", TVKDB::ChannelType::live, 3, std::nullopt, std::nullopt,
                             "tabloid.tv");
        addProgramme("abc.news", "A", now() - std::chrono::minutes(30), now() + std::chrono::minutes(30));
        addProgramme("abc.news", "B", now() + std::chrono::minutes(30), now() + std::chrono::minutes(90));
    }

    void addProgramme(const std::string& name, const std::string& title, TVKDB::Date start, TVKDB::Date end) {
        const TVKDB::ProgrammeDao row(TVKDB::Uuid::random(), name, title, start, end, false, std::nullopt,
                                      std::nullopt, std::nullopt);
        appDatabase->write([&](platform::sql::Database& c) { TVKDB::ProgrammeDao::insertBatch({row}, c); });
    }

    // A row that every read of it fails to decode.
    void breakChannelRow(const TVKDB::ChannelDao& row) {
        appDatabase->write([&](platform::sql::Database& c) {
            c.execute("UPDATE DbChannel SET Id='not an id' WHERE Id=?", {row.id});
        });
    }
    // On air since before "A", so that the current-programme read, which answers the earliest
    // programme on air, meets it first.
    void addBrokenProgramme(const std::string& name) {
        appDatabase->write([&](platform::sql::Database& c) {
            c.execute("INSERT INTO DbProgramme(Id,IndexableName,Title,StartDate,EndDate,IsFavourite) "
                      "VALUES ('not an id',?,'Broken',?,?,0)",
                      {name, now() - std::chrono::minutes(45), now() + std::chrono::minutes(5)});
        });
    }

    std::vector<std::string> errors() {
        log.flush();
        std::vector<std::string> texts;
        for (const auto& record : logSink->records()) {
            if (record.level == platform::logging::LogLevel::error) {
                texts.push_back(record.text);
            }
        }
        return texts;
    }

    static Channel channelOf(const TVKDB::ChannelDao& row) { return Channel::fromDao(row); }

    static std::vector<QString> names(const std::vector<Channel>& channels) {
        std::vector<QString> result;
        for (const auto& channel : channels) {
            result.push_back(channel.name);
        }
        return result;
    }

    TVKDB::Uuid news;
    TVKDB::ChannelDao abc, breakingFilm, tabloid;
    std::optional<TVKDB::RecentDao> storedRecent(const TVKDB::ChannelDao& row) {
        return appDatabase->read([&](platform::sql::Database& c) {
            return c.fetchOne<TVKDB::RecentDao>(
                "SELECT * FROM DbRecent WHERE EntityUrn=?",
                {TVKDB::EntityUrn::fromUuid(row.id, TVKDB::EntityUrnType::channel)});
        });
    }
    void addRecent(const TVKDB::ChannelDao& row, double position) {
        testsupport::runTask(channelsStore.saveRecent(channelOf(row), position));
    }
    void breakRecentRow(const TVKDB::ChannelDao& row) {
        appDatabase->write([&](platform::sql::Database& c) {
            c.execute("UPDATE DbRecent SET Id='not an id' WHERE EntityUrn=?",
                      {TVKDB::EntityUrn::fromUuid(row.id, TVKDB::EntityUrnType::channel)});
        });
    }

    // The stores' clock; tests move it.
    TVKDB::Date clock = now();
    ChannelsStore channelsStore{*database, nullptr, [this] {
                                    return clock;
                                }};
    ProgrammesStore programmesStore{*database, [] {
                                        return now();
                                    }};
    platform::nowplaying::RecordingNowPlayingCenter nowPlaying;
    ScreenReporter screenReporter{log, errorReporter};

    // One player screen over the scripted media player: its view-model, the overlay's and the
    // information part wired to the fixture's stores, now-playing centre and reporter.
    struct Player {
        Player(PlayerInformationFixture& fixture, const Channel& channel) {
            player.setChannelValue(QVariant::fromValue(channel));
            player.setModalCloser(false);
            control.setPlayer(&player);
            information.setChannelsStore(&fixture.channelsStore);
            information.setProgrammesStore(&fixture.programmesStore);
            information.setMovieStore(fixture.store.get());
            information.setNowPlaying(&fixture.nowPlaying);
            information.setReporter(&fixture.screenReporter);
            information.setControl(&control);
            scripted.attach(player.proxy());
            scripted.startMedia(platform::media::StreamPlayerConfiguration::fromAddress(QUrl(channel.url)));
        }

        PlayerViewModel player;
        PlayerControlViewModel control;
        PlayerInformationModel information;
        platform::media::ScriptedStreamPlayer scripted;
    };

    std::unique_ptr<Player> open(const Channel& channel) {
        opened = true;
        return std::make_unique<Player>(*this, channel);
    }
    // Reads a player started (its loads, its resume, its save) finish before the stores go.
    ~PlayerInformationFixture() override {
        if (opened) {
            settle();
        }
    }
    bool opened = false;

    // Runs the event loop until the condition holds; the bound only stops a broken test.
    static bool spinUntil(const std::function<bool()>& condition) {
        return testsupport::processUntil(condition, std::chrono::seconds(10));
    }
    // Lets queued continuations run (a database read answers within this).
    static void settle() {
        testsupport::processUntil([] { return false; }, std::chrono::milliseconds(300));
    }
};

} // namespace playerinformationtests
