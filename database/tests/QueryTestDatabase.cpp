/*
 * Gives each query test a real AppDatabase file in a fresh temporary folder, deleted when the
 * object is destroyed. Every SQL text the database traces is recorded in a shared list guarded by
 * a mutex. The constructor waits for the migration by issuing one empty read, so a test starts on
 * the full schema. Tests can read the recorded statements, find the latest one with a given start,
 * clear the list, or ask for a query plan.
 */
#include "database/tests/QueryTestDatabase.hpp"

#include "platform/sql/Statement.hpp"

#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace TVKDB::testing {

// Held by shared_ptr so the trace handler can keep its own reference. The mutex covers every
// access to statements, from the handler and from the accessors alike.
struct QueryTestDatabase::Trace {
    mutable std::mutex mutex;
    std::vector<std::string> statements;
};

namespace {

// mkdtemp rewrites the trailing XXXXXX in the buffer in place. That is why the buffer is passed
// through data() and the same string is returned as the folder path. A null result means the
// folder could not be created.
std::filesystem::path makeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "taloven-queries-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

// A text made only of spaces, tabs and newlines gives an empty view, which starts only with an
// empty prefix.
std::string_view withoutLeadingBlanks(std::string_view text) {
    auto first = text.find_first_not_of(" \t\n");
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

} // namespace

// Members are built in declaration order: folder, then trace, then database. The database
// therefore always has its folder and trace handler in place when it opens.
QueryTestDatabase::QueryTestDatabase()
    : m_folder(makeTemporaryFolder())
    , m_trace(std::make_shared<Trace>()) {
    AppDatabaseSettings settings;
    settings.baseDirectory = m_folder;
    settings.log = [](LogLevel, std::string_view) {
    };
    settings.sqlTrace = "";
    // The lambda copies the shared_ptr, so the Trace it writes to stays alive for as long as the
    // handler does.
    settings.traceHandler = [trace = m_trace](std::string_view sql) {
        std::lock_guard lock(trace->mutex);
        trace->statements.emplace_back(sql);
    };
    m_database = std::make_unique<AppDatabase>(AppDatabase::open(settings));
    // Wait for the migration, so that every test starts on the full schema.
    m_database->read([](platform::sql::Database&) {});
}

// The database is released before the folder is removed, so its file is closed first. The
// error_code overload of remove_all keeps a failed removal from throwing out of the destructor.
QueryTestDatabase::~QueryTestDatabase() {
    m_database.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::vector<std::string> QueryTestDatabase::statements() const {
    std::lock_guard lock(m_trace->mutex);
    return m_trace->statements;
}

std::string QueryTestDatabase::lastStatementStartingWith(std::string_view prefix) const {
    std::lock_guard lock(m_trace->mutex);
    // The list is walked from the back to find the latest match, but the stored text is returned
    // unchanged, leading blanks included.
    for (auto it = m_trace->statements.rbegin(); it != m_trace->statements.rend(); ++it) {
        if (withoutLeadingBlanks(*it).starts_with(prefix))
            return *it;
    }
    return {};
}

void QueryTestDatabase::clearStatements() {
    std::lock_guard lock(m_trace->mutex);
    m_trace->statements.clear();
}

// Runs inside a read, prefixes the text with EXPLAIN QUERY PLAN, and keeps only the detail column
// of each row.
std::vector<std::string> QueryTestDatabase::queryPlan(const std::string& sql) {
    return read([&](platform::sql::Database& db) {
        std::vector<std::string> lines;
        // Unbound parameters read as NULL: the plan does not depend on their values.
        auto statement = db.makeStatement("EXPLAIN QUERY PLAN " + sql);
        for (const auto& row : statement.fetchAll())
            lines.push_back(row.get<std::string>("detail"));
        return lines;
    });
}

} // namespace TVKDB::testing
