#pragma once

#include "database/AppDatabaseSettings.hpp"
#include "database/LogSink.hpp"
#include "platform/sql/Configuration.hpp"
#include "platform/sql/Database.hpp"
#include "platform/sql/DatabaseWriter.hpp"
#include "platform/sql/Migrator.hpp"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace TVKDB {

// A failure while placing or opening the database file; its message is the text the process stops with
// ("cannot obtain base directory path", "unresolved error: ...").
class AppDatabaseSetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one database handle of the app: every query and write goes through dbWriter(). A value: copies
// share the same database. Thread-safe (the writer is).
class AppDatabase {
public:
    static constexpr std::string_view folderName = "Database";
    static constexpr std::string_view fileName = "Kivo.sqlite";
    static constexpr std::string_view logCategory = "SQL";

    // Builds the migrator; with asyncMigration the migration is scheduled as a barrier (accesses made
    // after this returns wait for it) and its outcome is logged; without it the migrations run at once
    // and their error is thrown.
    AppDatabase(std::shared_ptr<platform::sql::DatabaseWriter> writer, bool asyncMigration,
                LogSink log = systemLogSink());

    // Sets what shared() opens; call once before the first shared(). Later calls change nothing once
    // shared() has opened the database.
    static void configureShared(AppDatabaseSettings settings);
    // The process-wide file database, opened on first use (once, from any thread) as open() does. Stops the
    // process with the setup error's message when it cannot be opened (also when configureShared was
    // never called: "cannot obtain base directory path").
    static AppDatabase shared();

    // The steps of shared() on their own, for the app's start-up and for tests: place the folder (0700)
    // and the file (0600) in settings.baseDirectory, honour "-reset", log "database stored at %s", open the
    // pool (with the statement trace when asked) and schedule the migration. Throws AppDatabaseSetupError.
    static AppDatabase open(const AppDatabaseSettings& settings);

    // A fresh, migrated in-memory database on one serial connection. Stops the process on failure.
    static AppDatabase empty(const AppDatabaseSettings& settings = {});
    // empty() plus, when DbPlaylist has no row, one playlist per processing state named
    // "Playlist with state " + the state's case name.
    static AppDatabase preview(const AppDatabaseSettings& settings = {});

    // The connection configuration that open() and empty() use: foreign keys on, plus the statement trace
    // when settings ask for it.
    static platform::sql::Configuration configuration(const AppDatabaseSettings& settings);
    // The database file's path inside the base directory.
    static std::filesystem::path databasePath(const std::filesystem::path& baseDirectory);

    // "create-schema", "drop-unused-p1", "drop-unused-p2", "drop-unused-p3", "rework-indexes", in this
    // order.
    static platform::sql::Migrator migrator();
    static void createSchema(platform::sql::Database& database);
    static void dropUnusedP1(platform::sql::Database& database);
    static void dropUnusedP2(platform::sql::Database& database);
    static void dropUnusedP3(platform::sql::Database& database);
    static void reworkIndexes(platform::sql::Database& database);

    // Refreshes the query planner's statistics where a large write made them stale, with a bounded
    // cost (after a playlist or a guide batch is stored). Runs on the caller's connection; never fails.
    static void optimize(platform::sql::Database& database);

    platform::sql::DatabaseWriter& dbWriter() const noexcept { return *m_writer; }
    const std::shared_ptr<platform::sql::DatabaseWriter>& writerHandle() const noexcept { return m_writer; }

    template <class F>
    auto read(F&& body) const {
        return m_writer->read(std::forward<F>(body));
    }
    template <class F>
    auto write(F&& body) const {
        return m_writer->write(std::forward<F>(body));
    }

private:
    std::shared_ptr<platform::sql::DatabaseWriter> m_writer;
};

} // namespace TVKDB
