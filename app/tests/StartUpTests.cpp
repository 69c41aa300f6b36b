/*
 * Tests the application's start-up: the order of its platform steps, the stores, folders and
 * logging it sets up, the options handed to the crash reporter, and how a failing programme update
 * is handled. They also check that playlists left mid-work by an ended run are reset under the
 * instance lock, and that a failed start-up leaves no reachable logger. Each test builds a
 * TestPlatform, takes its parts from make(), may rewrap or redirect some of them, and only then
 * constructs TalovenApp. The platform's recorders (journal, systemLog, crashReporter) are read
 * afterwards.
 */
#include "app/Instance/InstanceLock.hpp"
#include "app/TalovenApp.hpp"
#include "database/PlaylistDao.hpp"
#include "database/SectionDao.hpp"
#include "support/RunTask.hpp"
#include "support/TestApplication.hpp"
#include "support/TestPlatform.hpp"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::logging::LogLevel;
using testsupport::runTask;

// An exception type of the test's own, thrown from the replaced programme update; its what() text
// is the description the crash report and the error log line must carry.
class DatabaseUnreachable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Copies, in their original order, the records whose source file equals `file`; an empty vector
// when none match. The tests use it to pick TalovenApp's own lines out of everything the system
// log received.
std::vector<platform::logging::LogRecord>
recordsFrom(const std::vector<platform::logging::LogRecord>& records, const std::string& file) {
    std::vector<platform::logging::LogRecord> matching;
    for (const auto& record : records) {
        if (record.source.file == file) {
            matching.push_back(record);
        }
    }
    return matching;
}

TEST(StartUp, StepsRunInOrder) {
    testsupport::application();
    testsupport::TestPlatform platform;
    TalovenApp app(platform.make());
    // The whole journal is compared, so an extra, missing or reordered step fails; the database is
    // opened last, after the notification permission request.
    EXPECT_EQ(platform.journal(), (std::vector<std::string>{
                                      "crash reporter started",
                                      "file logger made",
                                      "system logger made",
                                      "image pipeline made",
                                      "notification delegate installed",
                                      "notification permission requested",
                                      "database opened",
                                  }));
    ASSERT_NE(app.homeStore(), nullptr);
    EXPECT_EQ(app.homeStore()->lastOnBoardingSeenKey(), "lastOnBoardingSeen");
    ASSERT_NE(app.database(), nullptr);
    EXPECT_NE(app.imagePipeline(), nullptr);
    const auto stores = app.stores();
    EXPECT_NE(stores.playlistStore, nullptr);
    EXPECT_NE(stores.sectionStore, nullptr);
    EXPECT_NE(stores.authStore, nullptr);
    EXPECT_NE(stores.channelsStore, nullptr);
    EXPECT_NE(stores.programmesStore, nullptr);
    EXPECT_NE(stores.recommStore, nullptr);
    EXPECT_NE(stores.movieInfoStore, nullptr);
    EXPECT_NE(stores.programmeUpdater, nullptr);
    ASSERT_NE(stores.channelImageStore, nullptr);
    // The logo cache folder is made under the caches folder at start-up; the next test blocks this
    // same path to make that step fail.
    EXPECT_TRUE(std::filesystem::is_directory(
        (std::filesystem::path(app.platform().folders.caches.toStdString()) / "channel-logo-url-storage")));
}

TEST(StartUp, ALogoCacheThatCannotBeMadeStopsTheStartUpNamingItsStore) {
    testsupport::application();
    testsupport::TestPlatform platform;
    auto made = platform.make();
    const auto blocked =
        std::filesystem::path(made.folders.caches.toStdString()) / "channel-logo-url-storage";
    // The temporary stream writes and closes at the end of the statement, leaving a plain file
    // where the folder has to be created.
    std::ofstream(blocked) << "a file where the folder belongs";
    try {
        TalovenApp app(std::move(made));
        ADD_FAILURE() << "started without its logo cache";
    } catch (const std::runtime_error& error) {
        // rfind with position 0 can only match at index 0, so a result of 0 means the message
        // begins with "ChannelImageStore:"; any other prefix yields npos or a mismatch.
        EXPECT_EQ(std::string(error.what()).rfind("ChannelImageStore:", 0), 0u) << error.what();
    }
}

TEST(StartUp, CrashReporterGetsTheAppsOptionsAndTheAddressFromTheSettings) {
    testsupport::application();
    // The settings map given to the platform supplies the reporting address; the other start
    // options checked below are fixed values, not settings.
    testsupport::TestPlatform platform(std::map<std::string, std::string, std::less<>>{
        {"TALOVEN_CRASH_DSN", "https://0123456789abcdef0123456789abcdef@ingest.example/7"}});
    TalovenApp app(platform.make());
    const auto starts = platform.crashReporter->starts();
    // Exactly one start: the reporter is started once per start-up.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].reportingAddress, "https://0123456789abcdef0123456789abcdef@ingest.example/7");
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so 0.25 need not match bit for bit.
    EXPECT_DOUBLE_EQ(starts[0].tracesSampleRate, 0.25);
    EXPECT_TRUE(starts[0].asyncStackTraces);
    EXPECT_FALSE(starts[0].enableTracing);
    EXPECT_EQ(starts[0].appHangTimeout, std::chrono::milliseconds(10000));
}

TEST(StartUp, LogsWhereItLogsAtInfoLevelWithMaskSeven) {
    testsupport::application();
    testsupport::TestPlatform platform;
    TalovenApp app(platform.make());
    // Flushed first so that buffered records have reached the system log and the file before they
    // are read.
    app.log().flush();
    // The mask is compared as the exact value 7.
    EXPECT_EQ(app.log().levelMask(), 7u);

    const auto current = app.fileLogger()->currentLogFile();
    // currentLogFile() may come back empty; the assertion stops the test before it is
    // dereferenced.
    ASSERT_TRUE(current);
    const auto logs = QDir(platform.root()).filePath("data/Logs");
    // The log folder is data/Logs under the platform root; the comparison is made as QString
    // because filePath builds the path with '/'.
    EXPECT_EQ(QString::fromStdString(current->parent_path().string()), logs);

    const auto records = recordsFrom(platform.systemLog->records(), "TalovenApp");
    // Exactly two start-up lines come from TalovenApp, both at info from "init()"; the first ends
    // with a slash after the folder.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, "logging into: " + logs.toStdString() + "/");
    EXPECT_EQ(records[1].text, "current log file: " + current->string());
    for (const auto& record : records) {
        EXPECT_EQ(record.level, LogLevel::info);
        EXPECT_EQ(record.source.function, "init()");
    }
    // The same lines reach the file.
    app.log().flush();
    std::ifstream file(*current);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The file line carries a "[info] " prefix that the system log text does not have.
    EXPECT_NE(text.find("[info] logging into: " + logs.toStdString() + "/"), std::string::npos) << text;
}

TEST(StartUp, QtMessagesReachTheLogThroughTheFacade) {
    testsupport::application();
    testsupport::TestPlatform platform;
    TalovenApp app(platform.make());
    qWarning("a warning from Qt");
    qDebug("a debug line from Qt");
    app.log().flush();
    const auto texts = platform.systemLog->texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "a warning from Qt"), texts.end());
    // The debug line is expected to be dropped while the warning gets through, in keeping with
    // logging at info level.
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "a debug line from Qt"), texts.end());
}

TEST(StartUp, UpdateFailureIsReportedOnceAndSwallowed) {
    testsupport::application();
    testsupport::TestPlatform platform;
    int runs = 0;
    // The co_return makes the lambda a coroutine, so the exception is carried by the returned task
    // and not thrown from the call itself.
    platform.programmeUpdate = [&]() -> QCoro::Task<> {
        ++runs;
        throw DatabaseUnreachable("database is locked");
        co_return;
    };
    TalovenApp app(platform.make());
    // runTask drives the updater to its end; no exception may come out, so the app has to catch
    // the failure itself.
    EXPECT_NO_THROW(runTask(app.programmeUpdater()));
    // One run only: the failure is not retried.
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(platform.crashReporter->captured().size(), 1u);
    EXPECT_EQ(platform.crashReporter->captured()[0].description, "database is locked");
    const auto records = recordsFrom(platform.systemLog->records(), "TalovenApp");
    // Three lines: the two start-up lines checked above, then the error at index 2.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].level, LogLevel::error);
    EXPECT_EQ(records[2].text, "updating programme on background task: database is locked");
    EXPECT_EQ(records[2].source.function, "programmeUpdater()");
}

TEST(StartUp, FirstLaunchUpdateWithTheAppsUpdaterStopsWithoutARecord) {
    testsupport::application();
    testsupport::TestPlatform platform;
    auto parts = platform.make();
    parts.programmeUpdate = nullptr; // the app's own updater
    TalovenApp app(std::move(parts));
    // With the app's own updater and an empty database, the run ends without reporting anything.
    EXPECT_NO_THROW(runTask(app.programmeUpdater()));
    EXPECT_TRUE(platform.crashReporter->captured().empty());
    const auto records = runTask(app.database()->read([](platform::sql::Database& connection) {
        // value_or(-1) makes a missing count fail the check, so it cannot pass as 0.
        return connection.fetchInt("SELECT COUNT(*) FROM DbBackgroundTask").value_or(-1);
    }));
    EXPECT_EQ(records, 0) << "no guide request before the playlists screen's first update";
}

TEST(StartUp, TheDatabaseIsOpenedInTheDataFolder) {
    testsupport::application();
    testsupport::TestPlatform platform;
    TalovenApp app(platform.make());
    const auto tables = runTask(app.database()->read([](platform::sql::Database& connection) {
        // A count of 1 shows the schema was created in the opened file; value_or(0) lets a failed
        // query fail the check.
        return connection.fetchInt("SELECT COUNT(*) FROM sqlite_master WHERE name = 'DbPlaylist'")
            .value_or(0);
    }));
    EXPECT_EQ(tables, 1);
    EXPECT_TRUE(
        std::filesystem::exists(QDir(platform.root()).filePath("data/Database/Kivo.sqlite").toStdString()));
}

using State = TVKDB::PlaylistProcesingState;

// Builds a playlist in the given state with a fresh id. The name, URL and retrieve date are
// derived from the state's integer value, so every state gets distinct values. For example, a
// state of value 3 gives "Playlist in state 3", ".../3.m3u" and 1'700'000'003 seconds.
TVKDB::PlaylistDao playlistIn(State state) {
    TVKDB::PlaylistDao record;
    record.id = TVKDB::Uuid::random();
    record.name = "Playlist in state " + std::to_string(static_cast<int>(state));
    record.m3uUrl = "http://lists.test/" + std::to_string(static_cast<int>(state)) + ".m3u";
    record.lastRetrieveDate = TVKDB::Date(std::chrono::seconds(1'700'000'000 + static_cast<int>(state)));
    record.playlistProcessingState = state;
    return record;
}

// The app's start-up over a database that the last run left with these playlists, each with one
// section.
class LeftPlaylists {
public:
    // One playlist per state, in the order given.
    explicit LeftPlaylists(std::vector<State> states) {
        for (const auto state : states) {
            playlists.push_back(playlistIn(state));
        }
    }

    // Wraps the opening of the database so that it holds the playlists before the start-up goes on.
    void seedOnOpen(AppPlatform& made) {
        // The previous opener is captured by value, so the wrapper calls it and not itself. `this`
        // is captured too, so the LeftPlaylists object must outlive the start-up that opens the
        // database. Each playlist gets one "News" section with order 1.
        made.openDatabase = [open = made.openDatabase, this](TVKDB::AppDatabaseSettings settings) {
            auto database = open(std::move(settings));
            database.write([this](platform::sql::Database& connection) {
                for (const auto& playlist : playlists) {
                    platform::sql::save(connection, playlist);
                    platform::sql::save(connection,
                                        TVKDB::SectionDao{TVKDB::Uuid::random(), "News", 1, playlist.id});
                }
            });
            return database;
        };
    }

    static std::vector<TVKDB::PlaylistDao> stored(TalovenApp& app) {
        // allWithLock reads every stored playlist; runTask waits for the read to finish.
        return runTask(app.database()->read(
            [](platform::sql::Database& connection) { return TVKDB::PlaylistDao::allWithLock(connection); }));
    }
    static std::int64_t sections(TalovenApp& app) {
        return runTask(app.database()->read([](platform::sql::Database& connection) {
            // Counts all sections; -1 when the query yields no value.
            return connection.fetchInt("SELECT COUNT(*) FROM DbSection").value_or(-1);
        }));
    }

    std::vector<TVKDB::PlaylistDao> playlists;
};

// All eight processing states, so that the reset rule is checked for each one.
const std::vector<State> everyState = {State::none,      State::error,       State::processing,
                                       State::reloading, State::downloading, State::retrieving,
                                       State::saving,    State::parsing};

// The app was ended (kill -9) while it worked: no run owns that work any more, so its playlists
// come back in state error, with Reload and Delete, and everything else as it was.
TEST(StartUp, PlaylistsLeftAtWorkByAnEndedRunAreStoredAsError) {
    testsupport::application();
    testsupport::TestPlatform platform;
    auto made = platform.make();
    LeftPlaylists left(everyState);
    // This must be called on `made` before it is moved into the app, since the wrapper lives in
    // its openDatabase.
    left.seedOnOpen(made);
    TalovenApp app(std::move(made));

    const auto stored = LeftPlaylists::stored(app);
    ASSERT_EQ(stored.size(), left.playlists.size());
    for (const auto& before : left.playlists) {
        SCOPED_TRACE(before.name);
        // Matched by id, so the check does not depend on the order in which allWithLock returns
        // the rows.
        const auto after = std::find_if(stored.begin(), stored.end(),
                                        [&before](const auto& record) { return record.id == before.id; });
        ASSERT_NE(after, stored.end());
        // Only `none` survives as it was; every other state is expected to come back as error.
        const auto expected = before.playlistProcessingState == State::none ? State::none : State::error;
        EXPECT_EQ(after->playlistProcessingState, expected);
        EXPECT_EQ(after->name, before.name);
        EXPECT_EQ(after->m3uUrl, before.m3uUrl);
        EXPECT_EQ(after->lastRetrieveDate, before.lastRetrieveDate);
    }
    // One section per playlist was seeded, and the reset must not remove any of them.
    EXPECT_EQ(LeftPlaylists::sections(app), static_cast<std::int64_t>(left.playlists.size()))
        << "sections stay";
    app.log().flush();
    // The reset is expected to log nothing above info and to report nothing to the crash reporter.
    for (const auto& record : recordsFrom(platform.systemLog->records(), "TalovenApp")) {
        EXPECT_EQ(record.level, LogLevel::info) << record.text;
    }
    EXPECT_TRUE(platform.crashReporter->captured().empty());
}

// Two instances started at once, and the first of them has ended: a start now leaves the work of
// the one still running alone. Once no instance runs any more, the next start ends that work, and
// holds its own claim shared for as long as it runs.
TEST(StartUp, AStartLeavesTheWorkOfAnInstanceStillRunningAlone) {
    testsupport::application();
    testsupport::TestPlatform platform;
    auto made = platform.make();
    // Copied before `made` is moved into the app, so that the later start can reuse the same data
    // folder.
    const auto folders = made.folders;
    LeftPlaylists left({State::downloading, State::saving});
    left.seedOnOpen(made);
    // The first one's start-up found no other instance, then shared its claim.
    auto first = std::make_unique<InstanceLock>(folders.data);
    ASSERT_TRUE(first->exclusive());
    first->share();
    // The second one started while the first ran; the playlists are its work.
    auto second = std::make_unique<InstanceLock>(folders.data);
    ASSERT_TRUE(second->held());
    ASSERT_FALSE(second->exclusive());
    first.reset();
    {
        // Started while the second instance still holds its claim, so its start-up must leave the
        // playlists' states alone; the scope ends this app before the next start.
        TalovenApp third(std::move(made));
        for (const auto& record : LeftPlaylists::stored(third)) {
            EXPECT_NE(record.playlistProcessingState, State::error) << record.name;
        }
    }

    // From here no other instance holds a claim, so the next start finds itself exclusive.
    second.reset();
    testsupport::TestPlatform nextPlatform;
    auto next = nextPlatform.make();
    // A fresh platform on the same folders, so it opens the same database seeded above.
    next.folders = folders;
    TalovenApp app(std::move(next));
    for (const auto& record : LeftPlaylists::stored(app)) {
        EXPECT_EQ(record.playlistProcessingState, State::error) << record.name;
    }
    // A new claim here is held but not exclusive, because the running app keeps its shared claim.
    const InstanceLock later(folders.data);
    EXPECT_TRUE(later.held());
    EXPECT_FALSE(later.exclusive()) << "the app holds its claim while it runs";
}

TEST(InstanceLockTest, ExclusiveOnlyWhileNoOtherInstanceHoldsIt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto first = std::make_unique<InstanceLock>(folder.path());
    EXPECT_TRUE(first->held());
    // A lone holder is exclusive until share() is called.
    EXPECT_TRUE(first->exclusive());
    first->share();
    EXPECT_FALSE(first->exclusive());
    auto second = std::make_unique<InstanceLock>(folder.path());
    EXPECT_TRUE(second->held());
    EXPECT_FALSE(second->exclusive());
    first.reset();
    // The temporary lock is built and destroyed within the statement; the second lock still blocks
    // exclusivity.
    EXPECT_FALSE(InstanceLock(folder.path()).exclusive()) << "the second one still holds it";
    second.reset();
    EXPECT_TRUE(InstanceLock(folder.path()).exclusive());
    // With a missing folder, no claim is made at all: neither held nor exclusive.
    const InstanceLock missing(folder.filePath(QStringLiteral("missing")));
    EXPECT_FALSE(missing.held()) << "no folder, no claim";
    EXPECT_FALSE(missing.exclusive());
}

} // namespace

namespace {

// The running app's database is process-wide and outlives a start-up that fails after opening it;
// its writer thread logs the migration's outcome whenever it ends.
struct KeptDatabase {
    // Filled by the openDatabase wrapper and kept by the test, so the database outlives the failed
    // app.
    std::optional<TVKDB::AppDatabase> database;
    // A copy of the sink from the database settings, so the test can call it after the app is
    // gone.
    TVKDB::LogSink log;
};

// Makes a start-up fail after the database has opened: either through the platform's settings or,
// with cacheFolderIsAFile, by pointing the caches folder at a plain file. The opened database is
// kept in `kept`.
void failStartUpAfterTheDatabaseOpened(testsupport::TestPlatform& platform, KeptDatabase& kept,
                                       bool cacheFolderIsAFile) {
    auto made = platform.make();
    if (cacheFolderIsAFile) {
        const auto file = QDir(platform.root()).filePath(QStringLiteral("plain-file"));
        std::ofstream(file.toStdString()) << "not a folder";
        made.folders.caches = file;
    }
    made.openDatabase = [&kept](TVKDB::AppDatabaseSettings settings) {
        kept.log = settings.log;
        // The database is opened from the same settings the app passed in, then stored in `kept`
        // before being returned to the app.
        kept.database.emplace(TVKDB::AppDatabase::open(settings));
        return *kept.database;
    };
    try {
        // On the heap, so that a late use of the failed app's logger is a use of freed memory, which
        // the address sanitizer reports.
        const auto app = std::make_unique<TalovenApp>(std::move(made));
        ADD_FAILURE() << "the start-up did not fail";
    } catch (const std::exception& error) {
        // Any exception counts as the expected failure, as long as its message is not empty.
        EXPECT_NE(std::string(error.what()), "") << "the failure carries its message";
    }
}

TEST(StartUpFailure, NothingLogsIntoTheLoggerOfAFailedStartUp) {
    testsupport::application();
    struct Case {
        const char* label;
        std::map<std::string, std::string, std::less<>> settings;
        bool cacheFolderIsAFile;
    };
    const Case cases[] = {
        {"unknown service environment", {{"TALOVEN_SERVICE_ENV", "staging"}}, false},
        {"cache folder is a plain file", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::TestPlatform platform(c.settings);
        KeptDatabase kept;
        failStartUpAfterTheDatabaseOpened(platform, kept, c.cacheFolderIsAFile);
        // Without the database, the failure happened too early for this check to mean anything.
        ASSERT_TRUE(kept.database.has_value()) << "the start-up failed before the database opened";
        // Waits for the migration, whose outcome is logged on the writer's thread.
        kept.database->read([](platform::sql::Database&) {});
        const auto before = platform.systemLog->records().size();
        ASSERT_TRUE(kept.log);
        // Calls the kept sink directly, as the writer thread would; the system log's record count
        // must not grow.
        kept.log(TVKDB::LogLevel::info, "database migrated successfully");
        EXPECT_EQ(platform.systemLog->records().size(), before) << "a message reached the destroyed logger";
    }
}

} // namespace
