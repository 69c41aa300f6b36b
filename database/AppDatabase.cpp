/*
 * Opens and prepares the app's SQLite database. open() makes an owner-only folder and file under
 * the base directory, hands the file to a connection pool built from configuration(), and
 * schedules the migrations in the background. empty() and preview() use one in-memory queue that
 * migrates before returning. shared() opens the process-wide database once, from settings that
 * configureShared() stored under a mutex, and aborts the process instead of throwing. Setup
 * failures reach callers as AppDatabaseSetupError.
 */
#include "database/AppDatabase.hpp"

#include "database/PlaylistProcesingState.hpp"
#include "database/Uuid.hpp"
#include "platform/sql/DatabaseError.hpp"
#include "platform/sql/DatabasePool.hpp"
#include "platform/sql/DatabaseQueue.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace TVKDB {

namespace {

// Rethrows the stored exception only to read its message; anything not derived from std::exception
// reads "unknown error".
std::string describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// The message goes to the log sink when one is set and always to stderr, then the process aborts
// without unwinding.
[[noreturn]] void stop(const LogSink& log, const std::string& message) {
    if (log)
        log(LogLevel::error, message);
    std::fprintf(stderr, "%s\n", message.c_str());
    std::abort();
}

// The folder holds playlist addresses that can carry panel logins: owner only.
void makeOwnerOnlyFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Even without an error the path may not be a folder, and this check turns that case into
    // not_a_directory; a failing is_directory leaves its own error, hence the second test.
    if (!error && !std::filesystem::is_directory(folder, error) && !error)
        error = std::make_error_code(std::errc::not_a_directory);
    // replace sets exactly 0700, also on a folder that already existed with wider rights.
    if (!error)
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, error);
    if (error)
        throw AppDatabaseSetupError("unresolved error: " + error.message());
}

// Creates the file owner-only before SQLite opens it; SQLite gives its -wal and -shm files the same mode.
void makeOwnerOnlyFile(const std::filesystem::path& file) {
    // The 0600 given to open applies only when the file is created, and the umask can reduce it,
    // so fchmod sets it again, also for a file that already exists.
    int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0 || ::fchmod(descriptor, 0600) != 0) {
        std::string reason = std::strerror(errno);
        if (descriptor >= 0)
            ::close(descriptor);
        throw AppDatabaseSetupError("unresolved error: " + reason);
    }
    ::close(descriptor);
}

// Guards the settings that configureShared writes and the first shared() reads, which may run on
// different threads.
struct SharedSettings {
    std::mutex mutex;
    std::optional<AppDatabaseSettings> settings;
};

SharedSettings& sharedSettings() {
    static SharedSettings instance;
    return instance;
}

} // namespace

// Only one branch runs: a synchronous migration lets its exception leave the constructor, while
// the asynchronous one reports through the callback, and with an empty log its outcome goes
// nowhere.
AppDatabase::AppDatabase(std::shared_ptr<platform::sql::DatabaseWriter> writer, bool asyncMigration,
                         LogSink log)
    : m_writer(std::move(writer)) {
    auto migrations = migrator();
    if (!asyncMigration) {
        migrations.migrate(*m_writer);
        return;
    }
    migrations.asyncMigrate(*m_writer, [log = std::move(log)](std::exception_ptr error) {
        if (!log)
            return;
        if (error)
            log(LogLevel::error, "database migrations failed: " + describe(error));
        else
            log(LogLevel::info, "database migrated successfully");
    });
}

std::filesystem::path AppDatabase::databasePath(const std::filesystem::path& baseDirectory) {
    return baseDirectory / folderName / fileName;
}

platform::sql::Configuration AppDatabase::configuration(const AppDatabaseSettings& settings) {
    platform::sql::Configuration configuration;
    // A whole playlist is stored in one write: a roomy writer cache keeps its index pages in memory.
    configuration.writerCacheSizeKiB = 64 * 1024;
    // A new file's index pages hold four times the rows of SQLite's default: a large playlist's write
    // splits and logs far fewer of them. Files made before keep their 4 KiB pages.
    configuration.newFilePageSize = 16 * 1024;
    // A trace request without a handler still installs a no-op one, pushed as a setup step that
    // calls trace on the database it receives.
    if (settings.traceRequested()) {
        // Statement texts only; bound values never reach the handler.
        auto handler = settings.traceHandler ? settings.traceHandler : [](std::string_view) {
        };
        configuration.setupSteps.push_back(
            [handler](platform::sql::Database& database) { database.trace(handler); });
    }
    return configuration;
}

AppDatabase AppDatabase::open(const AppDatabaseSettings& settings) {
    if (settings.baseDirectory.empty())
        throw AppDatabaseSetupError("cannot obtain base directory path");
    auto folder = settings.baseDirectory / folderName;
    if (settings.resetRequested()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    makeOwnerOnlyFolder(folder);

    auto file = folder / fileName;
    if (settings.log)
        settings.log(LogLevel::info, "database stored at " + file.string());

    std::shared_ptr<platform::sql::DatabaseWriter> pool;
    // Setup errors pass through with their own message; any other std::exception, such as one from
    // the pool, is wrapped with the "unresolved error: " prefix.
    try {
        makeOwnerOnlyFile(file);
        pool = std::make_shared<platform::sql::DatabasePool>(file.string(), configuration(settings));
    } catch (const AppDatabaseSetupError&) {
        throw;
    } catch (const std::exception& error) {
        throw AppDatabaseSetupError(std::string("unresolved error: ") + error.what());
    }
    return AppDatabase(std::move(pool), true, settings.log);
}

void AppDatabase::configureShared(AppDatabaseSettings settings) {
    auto& shared = sharedSettings();
    std::lock_guard lock(shared.mutex);
    shared.settings = std::move(settings);
}

// The lambda runs once, even under concurrent first calls, as a function-local static; later calls
// return copies sharing its writer. Settings are copied out under the lock, so open() runs without
// holding it.
AppDatabase AppDatabase::shared() {
    static const AppDatabase instance = [] {
        AppDatabaseSettings settings;
        {
            auto& shared = sharedSettings();
            std::lock_guard lock(shared.mutex);
            if (shared.settings)
                settings = *shared.settings;
        }
        try {
            return open(settings);
        } catch (const std::exception& error) {
            stop(settings.log, error.what());
        }
    }();
    return instance;
}

// The in-memory queue migrates synchronously in the constructor, so a migration error also ends in
// stop.
AppDatabase AppDatabase::empty(const AppDatabaseSettings& settings) {
    try {
        auto queue = std::make_shared<platform::sql::DatabaseQueue>(":memory:", configuration(settings));
        return AppDatabase(std::move(queue), false, settings.log);
    } catch (const std::exception& error) {
        stop(settings.log, std::string("unresolved error: ") + error.what());
    }
}

AppDatabase AppDatabase::preview(const AppDatabaseSettings& settings) {
    AppDatabase database = empty(settings);
    try {
        database.write([](platform::sql::Database& db) {
            // The count check keeps a second call on the same database from adding another set of
            // rows; a missing count reads as 0.
            if (db.fetchInt("SELECT COUNT(*) FROM DbPlaylist").value_or(0) > 0)
                return;
            for (auto state : EnumCases<PlaylistProcesingState>::all) {
                db.execute("INSERT INTO DbPlaylist (Id, Name, PlaylistProcessingState) VALUES (?, ?, ?)",
                           {Uuid::random(), "Playlist with state " + std::string(caseName(state)), state});
            }
        });
    } catch (const std::exception& error) {
        stop(settings.log, std::string("unresolved error: ") + error.what());
    }
    return database;
}

void AppDatabase::optimize(platform::sql::Database& database) {
    try {
        // analysis_limit bounds each ANALYZE that optimize decides on to a sample of rows.
        database.execute("PRAGMA analysis_limit=400;\nPRAGMA optimize;");
    } catch (const platform::sql::DatabaseError&) {
        // Only statistics: the write it follows stands or fails on its own.
    }
}

} // namespace TVKDB
