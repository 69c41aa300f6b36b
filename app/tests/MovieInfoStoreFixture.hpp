/*
 * Builds the world each MovieInfoStore test runs in: a loopback server whose enqueued answers
 * reach the remote movie service through a real HTTP client, an application database opened under
 * a temporary folder, a log center with a capturing sink, and a crash reporter that records
 * instead of sending. The store is made last, in the constructor, over the caches folder of the
 * same temporary root, so a restarted store or a raw cache opened apart from it reads the very
 * files an earlier store wrote. The helpers film, episode and upperId make in-memory channels and
 * the uppercase key they are filed under, while addSection, addChannel and lockChannel write rows
 * straight into the database. Teardown drops the store, releases held answers and waits for
 * backend calls before the members go.
 */
#pragma once

#include "app/Async/AsyncBackend.hpp"
#include "app/Async/AsyncDatabase.hpp"
#include "app/Models/Channel.hpp"
#include "app/Stores/MovieInfoStore.hpp"
#include "backend/APIServiceMapping.hpp"
#include "backend/LocalServiceEnvironmentMapping.hpp"
#include "backend/RemoteMovieService.hpp"
#include "database/ChannelDao.hpp"
#include "database/EntityUrn.hpp"
#include "database/LockedItemDao.hpp"
#include "database/PlaylistDao.hpp"
#include "database/SectionDao.hpp"
#include "platform/cache/JsonCache.hpp"
#include "platform/crash/RecordingCrashReporter.hpp"
#include "platform/http/HttpClient.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"
#include "platform/http/tests/support/RecordingSleeper.hpp"
#include "platform/logging/CapturingSink.hpp"
#include "platform/logging/ErrorReporter.hpp"
#include "platform/logging/LogCenter.hpp"
#include "support/RunTask.hpp"
#include "support/TestApplication.hpp"

#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace movieinfotests {

// Scripted backend bodies: the film and show answers carry the identifiers 4101 and 8802 that the
// tests expect back, and the season lists its episodes out of number order.
inline constexpr const char* kMovie = R"({"id":4101,"popularity":41.5,"runtime":170,"title":"Copper Meridian",
  "voteAverage":7.9,"voteCount":6000,"genres":["Crime"]})";
inline constexpr const char* kShow =
    R"({"id":8802,"originalName":"Hollow Tide","numberOfSeasons":3,"name":"Hollow Tide",
  "voteAverage":8.4,"voteCount":5000,"originCountries":["DE"],"firstAirDate":"2017-12-01T00:00:00Z"})";
inline constexpr const char* kSeason =
    R"({"id":42,"name":"Season 2","seasonNumber":2,"posterUrl":"https://i/s",
  "episodes":[{"id":3,"name":"Three","episodeNumber":3,"stillUrl":"","voteAverage":1,"voteCount":1},
              {"id":1,"name":"One","episodeNumber":1,"stillUrl":"","voteAverage":1,"voteCount":1}]})";
// One cast and one crew member, so callers can check that each decoded list has size 1.
inline constexpr const char* kCredits =
    R"({"cast":[{"id":1,"name":"Maren Castell","character":"Ruth Calloway"}],
  "crew":[{"id":9,"name":"Corwin Ashby","job":"Director","imageUrl":"https://p/9.jpg"}]})";

// A VOD channel that lives only in memory: its id and its section id are fresh random UUIDs on
// each call, so two films of the same name are two distinct cache keys. The URL is built from the
// id, and nameRaw equals name.
inline Channel film(const QString& name) {
    Channel channel;
    channel.id = QUuid::createUuid();
    channel.indexableName = "avi";
    channel.url = "http://example.invalid/" + channel.id.toString(QUuid::WithoutBraces) + ".mp4";
    channel.name = name;
    channel.nameRaw = name;
    channel.sectionId = QUuid::createUuid();
    channel.channelType = TVKDB::ChannelType::vod;
    return channel;
}

// Starts from film so the id is again fresh, then makes it a series episode whose season and
// episode numbers may be absent. nameRaw gets a suffix it never shares with name, so a request
// body carrying the raw name would differ from one carrying the name.
inline Channel episode(const QString& name, std::optional<std::int64_t> season,
                       std::optional<std::int64_t> number) {
    Channel channel = film(name);
    channel.channelType = TVKDB::ChannelType::tvSerie;
    channel.seasonNumber = season;
    channel.episodeNumber = number;
    channel.nameRaw = name + " S01E01";
    return channel;
}

// The key the store files a channel's information under: the id without braces, in upper case, so
// a test can look the entry up in the raw cache.
inline std::string upperId(const Channel& channel) {
    return channel.id.toString(QUuid::WithoutBraces).toUpper().toStdString();
}

// A loopback backend, a real database and cache folders in a temporary folder, and a store over
// them that can be restarted (a new store over the same folders).
class MovieInfoStoreFixture : public ::testing::Test {
protected:
    // Order matters: the database is opened before AsyncDatabase wraps it, and the sink is added
    // before the store is made, so everything the store logs reaches the sink.
    MovieInfoStoreFixture() {
        testsupport::application();
        TVKDB::AppDatabaseSettings settings;
        settings.baseDirectory = (root() / "data").string();
        // The database's own messages are discarded; only the log center feeds the capturing sink.
        settings.log = [](TVKDB::LogLevel, std::string_view) {
        };
        appDatabase.emplace(TVKDB::AppDatabase::open(settings));
        database = std::make_unique<AsyncDatabase>(*appDatabase);
        log.addSink(logSink);
        store = makeStore(cachesFolder());
    }

    ~MovieInfoStoreFixture() override {
        // The store is dropped first; fetches it started may still be under way, and the steps
        // below end them.
        store.reset();
        // A fetch that a test leaves under way keeps the backend, but its transfer and its retries
        // use the client, the sleeper and the server here: it ends before they go, as at the app's
        // end. Held answers go first, or it would wait for them. (A test that drops the backend runs
        // its fetches to their end itself.)
        server.release();
        if (backend) {
            backend->waitForCalls();
        }
        log.flush();
    }

    // Every folder the fixture uses lies under the temporary root. m_root is declared first, so it
    // is destroyed after every other member.
    std::filesystem::path root() const { return m_root.path().toStdString(); }
    std::filesystem::path cachesFolder() const { return root() / "caches"; }

    // Passing a folder other than cachesFolder lets a test build a second store elsewhere, as the
    // construction test does. Database, service, backend, log and error reporter are shared with
    // the fixture's store.
    std::unique_ptr<MovieInfoStore> makeStore(const std::filesystem::path& folder) {
        return std::make_unique<MovieInfoStore>(*database, service, backend, folder, log, errorReporter);
    }

    // The old store is destroyed before a new one over the same folder is made, as on an app
    // restart.
    void restartStore() {
        store.reset();
        store = makeStore(cachesFolder());
    }

    // The cache's folder read on its own, as another process would.
    platform::cache::JsonCache rawCache(const char* name) const {
        return platform::cache::JsonCache(platform::cache::DiskConfig{name, cachesFolder()});
    }

    // Empty when the cache holds nothing under the key.
    std::optional<nlohmann::json> storedEntry(const char* cache, const std::string& key) const {
        return rawCache(cache).valueIfPresent(key);
    }

    // One playlist with one section, returning the section's id.
    TVKDB::Uuid addSection(const std::string& playlistName, std::int64_t order = 0) {
        TVKDB::PlaylistDao playlist;
        playlist.id = TVKDB::Uuid::random();
        playlist.name = playlistName;
        const TVKDB::SectionDao section{TVKDB::Uuid::random(), "Section of " + playlistName, order,
                                        playlist.id};
        // Playlist and section are written in one write call, playlist first, since the section is
        // built with the playlist's id.
        appDatabase->write([&](platform::sql::Database& connection) {
            platform::sql::save(connection, playlist);
            TVKDB::SectionDao::insertBatch(connection, {section});
        });
        return section.id;
    }

    // Writes one channel row into the given section. The URL comes from the fresh id and nameRaw
    // from name and order, so rows with the same name still differ.
    TVKDB::ChannelDao addChannel(const TVKDB::Uuid& sectionId, const std::string& name,
                                 TVKDB::ChannelType type, std::int64_t order,
                                 std::optional<std::int64_t> season = std::nullopt,
                                 std::optional<std::int64_t> number = std::nullopt,
                                 const std::string& indexableName = "avi") {
        TVKDB::ChannelDao row;
        row.id = TVKDB::Uuid::random();
        row.indexableName = indexableName;
        row.order = order;
        row.seasonNumber = season;
        row.episodeNumber = number;
        row.url = "http://example.invalid/" + row.id.lowercaseString() + ".mkv";
        row.name = name;
        row.nameRaw = name + " raw " + std::to_string(order);
        row.sectionId = sectionId;
        row.channelType = type;
        appDatabase->write(
            [&](platform::sql::Database& connection) { TVKDB::ChannelDao::insertBatch(connection, {row}); });
        return row;
    }

    // Marks a channel as locked by saving a lock item whose URN is built from the channel's id
    // with the channel type.
    void lockChannel(const TVKDB::ChannelDao& channel) {
        const TVKDB::LockedItemDao lock{
            TVKDB::Uuid::random(), TVKDB::EntityUrn::fromUuid(channel.id, TVKDB::EntityUrnType::channel)};
        appDatabase->write(
            [&](platform::sql::Database& connection) { platform::sql::save(connection, lock); });
    }

    // Declaration order is construction order: the server comes before the service that reads its
    // base URL, the sleeper before the client that takes it, the client before the service, and
    // log and crashReporter before errorReporter. Destruction runs the other way, so the store and
    // backend go before the service, client, server and temporary folder they use.
    QTemporaryDir m_root;
    platform::http::testing::LoopbackServer server;
    std::shared_ptr<platform::http::testing::RecordingSleeper> sleeper =
        std::make_shared<platform::http::testing::RecordingSleeper>();
    platform::http::HttpClient client{platform::http::HttpClient::Configuration{.sleeper = sleeper}};
    // The service addresses both its environment URLs at the loopback server, so every request it
    // sends is counted and answered there.
    std::shared_ptr<const TVKAPI::MovieService> service = std::make_shared<TVKAPI::RemoteMovieService>(
        std::make_shared<TVKAPI::APIServiceMapping>(
            TVKAPI::LocalServiceEnvironmentMapping(server.baseUrl(), server.baseUrl() + "/desk")),
        TVKAPI::Credentials{"YXBpOnRlc3Q=", ""}, client);
    // Shared, so a fetch under way can keep the backend after a test resets this pointer. The
    // destructor waits on it only while the pointer is still set.
    std::shared_ptr<AsyncBackend> backend = std::make_shared<AsyncBackend>(2);
    // Optional because the database is opened in the constructor body, after the members are made.
    std::optional<TVKDB::AppDatabase> appDatabase;
    std::unique_ptr<AsyncDatabase> database;
    platform::logging::LogCenter log;
    std::shared_ptr<platform::logging::CapturingSink> logSink =
        std::make_shared<platform::logging::CapturingSink>();
    platform::crash::RecordingCrashReporter crashReporter;
    platform::logging::ErrorReporter errorReporter{log, crashReporter};
    std::unique_ptr<MovieInfoStore> store;
};

} // namespace movieinfotests
