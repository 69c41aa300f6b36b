/*
 * Shared fixture that builds a PlaylistStore over a real database file in a fresh temporary
 * folder, the real downloader and a real share service, all of which reach one loopback HTTP
 * server. Tests script the server's answers, drive the store with runTask and a recording state
 * callback, and then read the database, the recorded calls and the kept folders directly. The
 * recorder logs each callback's state next to the state already saved for that playlist. That is
 * how tests check that a state is stored before the callback hears of it. Members are declared so
 * that the folder, the server and the database exist before the store is built from them.
 */
#pragma once

#include "PlaylistStoreTestPlaylist.hpp"
#include "app/Async/AsyncBackend.hpp"
#include "app/Async/AsyncDatabase.hpp"
#include "app/Models/Playlist.hpp"
#include "app/Models/RecordConversion.hpp"
#include "app/Stores/PlaylistStore.hpp"
#include "backend/APIServiceMapping.hpp"
#include "backend/LocalServiceEnvironmentMapping.hpp"
#include "backend/RemoteShareService.hpp"
#include "database/ChannelDao.hpp"
#include "database/PlaylistDao.hpp"
#include "database/SectionDao.hpp"
#include "parser/URLSessionPlaylistRetriever.hpp"
#include "platform/http/HttpClient.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"
#include "platform/http/tests/support/RecordingSleeper.hpp"
#include "platform/sql/Record.hpp"
#include "support/RunTask.hpp"
#include "support/TestApplication.hpp"

#include <QDir>
#include <QTemporaryDir>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace playliststoretests {

using State = TVKDB::PlaylistProcesingState;
using platform::http::testing::LoopbackServer;
using platform::http::testing::ScriptedAnswer;
using testsupport::runTask;

// A distinct type for the recorder's deliberate failures, so tests can tell them apart from errors
// raised by the store itself.
class CallbackFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline TVKDB::AppDatabaseSettings databaseSettings(const QString& folder) {
    testsupport::application();
    TVKDB::AppDatabaseSettings settings;
    // The database files go under data inside the given folder, so they are removed along with the
    // temporary folder.
    settings.baseDirectory = QDir(folder).filePath(QStringLiteral("data")).toStdString();
    // Log messages are discarded.
    settings.log = [](TVKDB::LogLevel, std::string_view) {
    };
    return settings;
}

// The thing whose failure a task ended with; fails the test when it ended otherwise.
template <typename Error, typename T>
Error failureOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const Error& error) {
        return error;
    } catch (const std::exception& other) {
        // Any other standard exception becomes a logic_error carrying its message, which fails the
        // calling test; exceptions not derived from std::exception pass through unchanged.
        throw std::logic_error(std::string("the task failed otherwise: ") + other.what());
    }
    // Reached only when the task completed without throwing.
    throw std::logic_error("the task did not fail");
}

// A playlist store over a real database file in a temporary folder, the real downloader and a real
// share service, both talking to one loopback server.
class PlaylistStoreFixture : public testing::Test {
protected:
    // Initialisers run in member declaration order: root, server and client come first, so
    // root.path() and server.baseUrl() are ready when the database and the share service need
    // them.
    PlaylistStoreFixture()
        : database(TVKDB::AppDatabase::open(databaseSettings(root.path())))
        , asyncDatabase(database)
        , store(asyncDatabase, std::make_shared<TVKParser::URLSessionPlaylistRetriever>(),
                TVKParser::M3UParserResolver{},
                std::make_shared<TVKAPI::RemoteShareService>(
                    std::make_shared<TVKAPI::APIServiceMapping>(
                        TVKAPI::LocalServiceEnvironmentMapping(server.baseUrl(), server.baseUrl() + "/desk")),
                    TVKAPI::Credentials{"YXBpOnRlc3Q=", ""}, client),
                workers, folders()) {}

    // The temporary and documents folders sit beside data under the same root. Only their paths
    // are built here, and filesIn copes with them not existing.
    PlaylistStoreFolders folders() const {
        return {QDir(root.path()).filePath(QStringLiteral("tmp")),
                QDir(root.path()).filePath(QStringLiteral("documents"))};
    }

    // Every state the callback received, with the state stored for the playlist at that moment.
    struct Call {
        State state;
        // Empty when no record exists for the playlist at the time of the call.
        std::optional<State> stored;
        bool operator==(const Call&) const = default;
    };

    // A callback that logs each call and fails at the calls `failAt` holds (counting from 0).
    PlaylistStore::StateCallback recorder(QUuid playlistId, std::set<std::size_t> failAt = {}) {
        return [this, playlistId, failAt](State state) -> QCoro::Task<> {
            // The index of this call, counted from 0 and taken before the push; with failAt {0},
            // the first callback throws.
            const auto call = calls.size();
            // Read before logging, so the entry shows what the store had saved when it invoked the
            // callback.
            const auto record = stored(playlistId);
            calls.push_back(
                {state, record ? std::optional<State>(record->playlistProcessingState) : std::nullopt});
            // The call is logged before the throw, so a failed call still appears in states().
            if (failAt.contains(call)) {
                throw CallbackFailure("the screen could not reload its list");
            }
            co_return;
        };
    }

    std::vector<State> states() const {
        std::vector<State> result;
        for (const auto& call : calls) {
            result.push_back(call.state);
        }
        return result;
    }

    // Each callback saw its own state already stored.
    void expectEachStateStoredBeforeItsCallback() const {
        for (const auto& call : calls) {
            // Compares an optional with the state, so a missing record also fails.
            EXPECT_EQ(call.stored, call.state);
        }
    }

    static Playlist newPlaylist(const QString& name, std::optional<QString> address) {
        Playlist playlist;
        // A fresh random id each time, so playlists built with the same name never collide; the
        // state starts at retrieving.
        playlist.id = QUuid::createUuid();
        playlist.name = name;
        playlist.m3uUrl = std::move(address);
        playlist.state = State::retrieving;
        return playlist;
    }

    QString servedAddress(const std::string& path = "/playlist.m3u") const {
        return QString::fromStdString(server.url(path));
    }

    void servePlaylist(const std::vector<Entry>& entries) {
        // Set as the fallback answer with status 200, which a request gets, whatever its path,
        // when no queued answer is waiting.
        server.setFallback(ScriptedAnswer::bytes(200, playlistText(entries), "audio/x-mpegurl"));
    }

    std::optional<TVKDB::PlaylistDao> stored(const QUuid& id) const {
        return database.read([&](platform::sql::Database& c) {
            // Yields an empty optional when no row has the key.
            return platform::sql::fetchByKey<TVKDB::PlaylistDao>(c, RecordConversion::uuid(id));
        });
    }

    std::vector<TVKDB::SectionDao> sectionsOf(const QUuid& playlistId) const {
        return database.read([&](platform::sql::Database& c) {
            // Order is bracketed because it is an SQL keyword.
            return c.fetchAll<TVKDB::SectionDao>(
                "SELECT * FROM DbSection WHERE PlaylistId = ? ORDER BY [Order]",
                {RecordConversion::uuid(playlistId)});
        });
    }

    std::vector<TVKDB::ChannelDao> channelsOf(const QUuid& playlistId) const {
        return database.read([&](platform::sql::Database& c) {
            return c.fetchAll<TVKDB::ChannelDao>(
                "SELECT c.* FROM DbChannel c JOIN DbSection s ON s.Id = c.SectionId\n"
                "WHERE s.PlaylistId = ? ORDER BY c.[Order]",
                {RecordConversion::uuid(playlistId)});
        });
    }

    std::int64_t count(const std::string& table) const {
        return database.read([&](platform::sql::Database& c) {
            // The table name is spliced into the SQL text; -1 marks a query that returned no
            // value.
            return c.fetchInt("SELECT COUNT(*) FROM " + table).value_or(-1);
        });
    }

    void execute(const std::string& sql) {
        database.write([&](platform::sql::Database& c) { c.execute(sql); });
    }

    // Adds a playlist from the server's playlist and checks that it got through.
    Playlist addServed(const QString& name, const std::string& path = "/playlist.m3u") {
        auto playlist = newPlaylist(name, servedAddress(path));
        // A callback that does nothing, so calls stays free for the test's own recorder.
        runTask(store.retrievePlaylist(playlist, [](State) -> QCoro::Task<> { co_return; }));
        const auto record = stored(playlist.id);
        EXPECT_TRUE(record && record->playlistProcessingState == State::none);
        // Returns the playlist as read back from its record, not the one built here.
        return Playlist::fromDao(*record);
    }

    std::vector<std::filesystem::path> filesIn(const QString& folder) const {
        std::vector<std::filesystem::path> files;
        const std::filesystem::path path(folder.toStdString());
        // A folder that has not been created yields an empty list instead of letting
        // directory_iterator throw; the entries come in no specified order.
        if (std::filesystem::exists(path)) {
            for (const auto& item : std::filesystem::directory_iterator(path)) {
                files.push_back(item.path());
            }
        }
        return files;
    }

    // Declared first, so it is destroyed last, after the database and the store that use files
    // inside it.
    QTemporaryDir root;
    LoopbackServer server;
    // The client is configured with a RecordingSleeper as its sleeper.
    platform::http::HttpClient client{platform::http::HttpClient::Configuration{
        .sleeper = std::make_shared<platform::http::testing::RecordingSleeper>()}};
    TVKDB::AppDatabase database;
    AsyncDatabase asyncDatabase;
    AsyncBackend workers;
    PlaylistStore store;
    // Filled by recorder callbacks; when a test uses more than one recorder, all of their calls
    // land in this one list.
    std::vector<Call> calls;
};

} // namespace playliststoretests
