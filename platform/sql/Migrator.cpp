/*
 * Applies registered schema migrations in order and records each identifier in a bookkeeping
 * table. migrate on a writer wraps the run in a barrier write, and asyncMigrate schedules it.
 * migrate on a Database does the run: it creates the table, reads the applied set and calls runOne
 * for each pending migration. runOne turns foreign keys off around an immediate transaction that
 * holds the body, the record and a foreign-key check.
 */
#include "platform/sql/Migrator.hpp"

#include "platform/sql/DatabaseError.hpp"
#include "platform/sql/SqlText.hpp"

#include <algorithm>
#include <set>
#include <sqlite3.h>
#include <stdexcept>

namespace platform::sql {

namespace {

std::string bookkeepingName() {
    return SqlText::quoteIdentifier(Migrator::bookkeepingTable);
}

void rollbackQuietly(Database& database) noexcept {
    if (!database.isInsideTransaction())
        return;
    try {
        database.execute("ROLLBACK");
    } catch (...) {
        // Nothing more to undo.
    }
}

// Turns foreign keys off for a migration body and back on afterwards, whatever happens.
class ForeignKeysOff {
public:
    explicit ForeignKeysOff(Database& database)
        : m_database(database)
        , m_restore(database.configuration().foreignKeysEnabled) {
        if (m_restore)
            m_database.execute("PRAGMA foreign_keys = OFF");
    }
    ~ForeignKeysOff() {
        if (!m_restore)
            return;
        try {
            m_database.execute("PRAGMA foreign_keys = ON");
        } catch (...) {
            // Outside a transaction this pragma does not fail.
        }
    }
    ForeignKeysOff(const ForeignKeysOff&) = delete;
    ForeignKeysOff& operator=(const ForeignKeysOff&) = delete;

private:
    Database& m_database;
    bool m_restore;
};

void checkForeignKeys(Database& database) {
    // The first violating row is enough; its table and parent columns name the failing link, with
    // "?" when a column is absent.
    auto violation = database.fetchOne("PRAGMA foreign_key_check");
    if (!violation)
        return;
    auto table = violation->getOptional<std::string>("table").value_or("?");
    auto parent = violation->getOptional<std::string>("parent").value_or("?");
    throw DatabaseError(SQLITE_CONSTRAINT_FOREIGNKEY,
                        "FOREIGN KEY constraint violation - from " + table + " to " + parent,
                        "PRAGMA foreign_key_check");
}

} // namespace

// Duplicates are rejected because the identifier is the bookkeeping table's primary key and names
// the upTo target; returning itself allows chained calls.
Migrator& Migrator::registerMigration(std::string identifier, Body body) {
    auto same = [&](const Migration& m) {
        return m.identifier == identifier;
    };
    if (std::any_of(m_migrations.begin(), m_migrations.end(), same))
        throw std::invalid_argument("migration registered twice: " + identifier);
    m_migrations.push_back({std::move(identifier), std::move(body)});
    return *this;
}

std::vector<std::string> Migrator::registeredIdentifiers() const {
    std::vector<std::string> identifiers;
    for (const auto& migration : m_migrations)
        identifiers.push_back(migration.identifier);
    return identifiers;
}

std::vector<std::string> Migrator::appliedIdentifiers(Database& database) {
    // Checking sqlite_master first lets this read a database where the table was never created,
    // without creating it.
    auto exists = database.fetchInt("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?",
                                    {std::string(bookkeepingTable)});
    if (exists.value_or(0) == 0)
        return {};
    return database.fetchAll<std::string>("SELECT identifier FROM " + bookkeepingName());
}

bool Migrator::hasCompletedMigrations(Database& database) const {
    auto applied = appliedIdentifiers(database);
    std::set<std::string> done(applied.begin(), applied.end());
    // Applied identifiers that are not registered do not matter; with no migrations registered,
    // the answer is true.
    return std::all_of(m_migrations.begin(), m_migrations.end(),
                       [&](const Migration& m) { return done.count(m.identifier) > 0; });
}

void Migrator::migrate(Database& database, std::optional<std::string_view> upTo) const {
    if (upTo) {
        auto same = [&](const Migration& m) {
            return m.identifier == *upTo;
        };
        if (std::none_of(m_migrations.begin(), m_migrations.end(), same))
            throw std::invalid_argument("no migration named " + std::string(*upTo));
    }
    database.execute("CREATE TABLE IF NOT EXISTS " + bookkeepingName() +
                     " (identifier TEXT NOT NULL PRIMARY KEY)");
    auto applied = appliedIdentifiers(database);
    std::set<std::string> done(applied.begin(), applied.end());
    for (const auto& migration : m_migrations) {
        if (done.count(migration.identifier) == 0)
            runOne(database, migration);
        // The stop comes after the target whether it ran now or earlier: with a, b and c
        // registered, a applied and upTo b, only b runs and c stays pending.
        if (upTo && migration.identifier == *upTo)
            break;
    }
}

void Migrator::runOne(Database& database, const Migration& migration) const {
    ForeignKeysOff foreignKeysOff(database);
    database.execute("BEGIN IMMEDIATE");
    try {
        migration.body(database);
        // Recorded in the same transaction as the body, so a migration and its record commit or
        // vanish together.
        database.execute("INSERT INTO " + bookkeepingName() + " (identifier) VALUES (?)",
                         {migration.identifier});
        // Runs after the body, with enforcement off, so rows the body left dangling fail the
        // migration before the commit.
        checkForeignKeys(database);
        database.execute("COMMIT");
    } catch (...) {
        rollbackQuietly(database);
        throw;
    }
}

void Migrator::migrate(DatabaseWriter& writer, std::optional<std::string_view> upTo) const {
    // As a barrier, no read or write overlaps the whole run.
    writer.barrierWriteWithoutTransaction([&](Database& database) { migrate(database, upTo); });
}

void Migrator::asyncMigrate(DatabaseWriter& writer,
                            std::function<void(std::exception_ptr)> completion) const {
    writer.asyncBarrierWriteWithoutTransaction(
        [migrator = *this, completion = std::move(completion)](Database& database) {
            std::exception_ptr failure;
            try {
                migrator.migrate(database);
            } catch (...) {
                // The error is caught and handed to the completion because scheduled work must not
                // throw; without a completion it is dropped.
                failure = std::current_exception();
            }
            if (completion)
                completion(failure);
        });
}

} // namespace platform::sql
