#pragma once

#include "database/AppDatabase.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace TVKDB::testing {

// A migrated database file in a fresh temporary folder, removed at the end, with a statement trace that
// keeps the SQL text of every statement run (never the bound values: those are not in it).
class QueryTestDatabase {
public:
    QueryTestDatabase();
    ~QueryTestDatabase();
    QueryTestDatabase(const QueryTestDatabase&) = delete;
    QueryTestDatabase& operator=(const QueryTestDatabase&) = delete;

    AppDatabase& database() { return *m_database; }
    const std::filesystem::path& folder() const { return m_folder; }

    template <class F>
    auto read(F&& body) {
        return m_database->read(std::forward<F>(body));
    }
    template <class F>
    auto write(F&& body) {
        return m_database->write(std::forward<F>(body));
    }

    // Every traced statement so far, oldest first.
    std::vector<std::string> statements() const;
    // The latest traced statement whose text starts with the prefix (after leading blanks); empty when none.
    std::string lastStatementStartingWith(std::string_view prefix) const;
    void clearStatements();
    // "EXPLAIN QUERY PLAN" of an SQL text, one detail line per step.
    std::vector<std::string> queryPlan(const std::string& sql);

private:
    struct Trace;

    std::filesystem::path m_folder;
    std::shared_ptr<Trace> m_trace;
    std::unique_ptr<AppDatabase> m_database;
};

} // namespace TVKDB::testing
