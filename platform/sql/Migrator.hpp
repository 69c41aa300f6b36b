#pragma once

#include "platform/sql/Database.hpp"
#include "platform/sql/DatabaseWriter.hpp"

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sql {

// Ordered schema migrations with a bookkeeping table. A run creates the table when missing, reads the
// identifiers already applied and runs each pending migration in registration order, each in its own
// transaction that also records its identifier. Foreign-key enforcement is off while a body runs, and a
// foreign-key check runs before the commit. A run is a barrier write. A failing migration rolls back and
// ends the run with its error; the ones committed before it stay.
class Migrator {
public:
    using Body = std::function<void(Database&)>;

    // The bookkeeping table: one column, identifier TEXT NOT NULL PRIMARY KEY.
    static constexpr std::string_view bookkeepingTable = "sql_migrations";

    // Throws std::invalid_argument when the identifier is already registered.
    Migrator& registerMigration(std::string identifier, Body body);

    // Runs the pending migrations (up to and including `upTo` when given) and throws the first error.
    void migrate(DatabaseWriter& writer, std::optional<std::string_view> upTo = std::nullopt) const;
    // Schedules the run as an asynchronous barrier and returns at once; the completion gets the error or
    // nullptr, on the writer's own thread.
    void asyncMigrate(DatabaseWriter& writer, std::function<void(std::exception_ptr)> completion) const;

    // The run itself, on a writer connection outside any transaction.
    void migrate(Database& database, std::optional<std::string_view> upTo = std::nullopt) const;

    std::vector<std::string> registeredIdentifiers() const;
    // The identifiers recorded in the bookkeeping table (empty when it does not exist yet).
    static std::vector<std::string> appliedIdentifiers(Database& database);
    bool hasCompletedMigrations(Database& database) const;

private:
    struct Migration {
        std::string identifier;
        Body body;
    };
    void runOne(Database& database, const Migration& migration) const;

    std::vector<Migration> m_migrations;
};

} // namespace platform::sql
