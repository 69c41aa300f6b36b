#include "platform/sql/Database.hpp"

#include "platform/sql/DatabaseError.hpp"
#include "platform/sql/SqlText.hpp"
#include "platform/sql/UnicodeCollation.hpp"

#include <mutex>
#include <sqlite3.h>

namespace platform::sql {

namespace {

int traceCallback(unsigned type, void* context, void* statement, void*) {
    if (type == SQLITE_TRACE_STMT) {
        // The statement's own text with its placeholders: bound values never reach the handler.
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        // The context is the function that trace() keeps in m_traceHandler, alive while the trace
        // is installed.
        auto& handler = *static_cast<std::function<void(std::string_view)>*>(context);
        if (sql)
            handler(sql);
    }
    return 0;
}

// Here used is the count of positional arguments that were bound. For example, three arguments for
// two '?' placeholders throws SQLITE_MISUSE.
void requireAllPositionalUsed(const Arguments& arguments, std::size_t used, std::string_view sql) {
    if (used != arguments.positional().size())
        throw DatabaseError(
            SQLITE_MISUSE,
            "too many positional statement arguments: " + std::to_string(arguments.positional().size()) +
                " for " + std::to_string(used) + " placeholders",
            std::string(sql));
}

// SQLite's memory statistics take a global mutex around every allocation; nothing here reads them, and
// a large write allocates for every page it touches. Only possible before SQLite initialises: when
// something else in the process initialised it first, the call is refused and nothing changes.
void configureSqliteOnce() {
    static std::once_flag once;
    // call_once makes the attempt happen once per process, even when several connections open at
    // the same time.
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

} // namespace

Database::Database(const std::string& path, const Configuration& configuration, Role role)
    : m_configuration(configuration)
    , m_role(role) {
    configureSqliteOnce();
    // NOMUTEX removes SQLite's own locking of the connection; callers keep it to one thread at a
    // time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int result = sqlite3_open_v2(path.c_str(), &m_handle, flags, nullptr);
    if (result != SQLITE_OK) {
        // A failed open can still return a handle, which carries the better message and must still
        // be closed.
        std::string message = m_handle ? sqlite3_errmsg(m_handle) : sqlite3_errstr(result);
        int code = m_handle ? sqlite3_extended_errcode(m_handle) : result;
        sqlite3_close_v2(m_handle);
        m_handle = nullptr;
        throw DatabaseError(code, message);
    }
    // From here the handle is open. A throwing constructor runs no destructor, so this block must
    // release the cached statements and the handle itself.
    try {
        configure();
    } catch (...) {
        m_statementCache.clear();
        sqlite3_close_v2(m_handle);
        m_handle = nullptr;
        throw;
    }
}

Database::~Database() {
    // Cached statements belong to this handle and are finalized before it closes.
    m_statementCache.clear();
    if (m_handle)
        sqlite3_close_v2(m_handle);
}

// A nonzero return turns the commit into a rollback, so every commit fails while commits are held.
int Database::commitHook(void* context) noexcept {
    return static_cast<const Database*>(context)->m_commitsHeld ? 1 : 0;
}

void Database::configure() {
    // Extended codes let check() match the connection's last error against a primary code.
    sqlite3_extended_result_codes(m_handle, 1);
    // Passing this as the context lets the hook see holdCommits() changes without being
    // reinstalled.
    sqlite3_commit_hook(m_handle, &Database::commitHook, this);
    check(sqlite3_busy_timeout(m_handle, static_cast<int>(m_configuration.busyTimeout.count())));
    check(UnicodeCollation::install(m_handle));
    execute(m_configuration.foreignKeysEnabled ? "PRAGMA foreign_keys = ON" : "PRAGMA foreign_keys = OFF");
    // Only an empty file takes it, and only before it is switched to write-ahead logging.
    if (m_role != Role::reader && m_configuration.newFilePageSize)
        execute("PRAGMA page_size = " + std::to_string(*m_configuration.newFilePageSize));
    if (m_role != Role::reader && m_configuration.writerCacheSizeKiB)
        execute("PRAGMA cache_size = " + std::to_string(-*m_configuration.writerCacheSizeKiB));
    // Only the writer switches the journal mode. Readers are made query-only, and a serial
    // connection keeps the file's mode.
    if (m_role == Role::writer) {
        auto mode = fetchOne("PRAGMA journal_mode = WAL");
        const std::string* text = (mode && mode->size() > 0) ? (*mode)[0].text() : nullptr;
        if (!text || *text != "wal")
            throw DatabaseError(SQLITE_ERROR, "could not switch the database to write-ahead logging");
        // With write-ahead logging, NORMAL syncs at checkpoints rather than at every commit.
        execute("PRAGMA synchronous = NORMAL");
    } else if (m_role == Role::reader) {
        execute("PRAGMA query_only = 1");
    }
    // Setup steps run last, so they see the fully configured connection.
    for (const auto& step : m_configuration.setupSteps)
        step(*this);
}

void Database::check(int resultCode, std::string_view sql) const {
    if (resultCode == SQLITE_OK || resultCode == SQLITE_ROW || resultCode == SQLITE_DONE)
        return;
    // The connection's message describes its last failure; prefer it when it is about this code.
    int extended = sqlite3_extended_errcode(m_handle);
    // Primary codes are the low byte. For example, extended 2067 (SQLITE_CONSTRAINT_UNIQUE)
    // matches primary 19 (SQLITE_CONSTRAINT).
    if ((extended & 0xff) == (resultCode & 0xff))
        throw DatabaseError(extended, sqlite3_errmsg(m_handle), std::string(sql));
    // Otherwise the connection's message concerns a different failure, so the code's generic text
    // is used.
    throw DatabaseError(resultCode, sqlite3_errstr(resultCode), std::string(sql));
}

void Database::execute(std::string_view sql, const Arguments& arguments) {
    // The text prepared below is expanded.sql, with each list placeholder already widened to one
    // placeholder per element.
    auto expanded = SqlText::expandLists(sql, arguments);
    std::string_view remaining = expanded.sql;
    std::size_t nextPositional = 0;
    while (!remaining.empty()) {
        sqlite3_stmt* handle = nullptr;
        const char* tail = nullptr;
        // Each pass prepares the next statement; tail marks where the one after it begins.
        int result = sqlite3_prepare_v3(m_handle, remaining.data(), static_cast<int>(remaining.size()), 0,
                                        &handle, &tail);
        if (result != SQLITE_OK) {
            sqlite3_finalize(handle);
            check(result, remaining);
        }
        // These are the bytes this pass consumed: the statement plus any blanks or comments before
        // it.
        std::size_t consumed = static_cast<std::size_t>(tail - remaining.data());
        if (!handle) { // only blanks or comments were left
            remaining.remove_prefix(consumed);
            continue;
        }
        Statement statement(*this, handle);
        // nextPositional carries over, so the second statement's first '?' takes the argument
        // after those the first statement used.
        statement.bindArguments(expanded.arguments, nextPositional);
        statement.execute();
        remaining.remove_prefix(consumed);
    }
    // This is checked once, after every statement has run, and reports the caller's text.
    requireAllPositionalUsed(expanded.arguments, nextPositional, sql);
}

Statement Database::makeStatement(std::string_view sql) {
    sqlite3_stmt* handle = nullptr;
    const char* tail = nullptr;
    int result = sqlite3_prepare_v3(m_handle, sql.data(), static_cast<int>(sql.size()), 0, &handle, &tail);
    if (result != SQLITE_OK) {
        sqlite3_finalize(handle);
        check(result, sql);
    }
    // A text of only blanks or comments prepares to no statement.
    if (!handle)
        throw DatabaseError(SQLITE_MISUSE, "empty statement", std::string(sql));
    Statement statement(*this, handle);
    // Only blanks and semicolons may follow the first statement: "SELECT 1;;" passes, but "SELECT
    // 1; SELECT 2" throws.
    std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
    if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos)
        throw DatabaseError(SQLITE_MISUSE, "several statements where one is expected", std::string(sql));
    return statement;
}

Statement& Database::cachedStatement(std::string_view sql) {
    // The transparent std::less<> comparator lets a string_view search the map without building a
    // string.
    auto found = m_statementCache.find(sql);
    if (found != m_statementCache.end())
        return *found->second;
    sqlite3_stmt* handle = nullptr;
    const char* tail = nullptr;
    // SQLITE_PREPARE_PERSISTENT tells SQLite this statement is kept for reuse.
    int result = sqlite3_prepare_v3(m_handle, sql.data(), static_cast<int>(sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &handle, &tail);
    if (result != SQLITE_OK) {
        sqlite3_finalize(handle);
        check(result, sql);
    }
    if (!handle)
        throw DatabaseError(SQLITE_MISUSE, "empty statement", std::string(sql));
    auto statement = std::make_unique<Statement>(*this, handle);
    // The check runs before caching, so a rejected text is never stored and its statement is freed
    // with the unique_ptr.
    std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
    if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos)
        throw DatabaseError(SQLITE_MISUSE, "several statements where one is expected", std::string(sql));
    // The reference is taken before the move. Map nodes never relocate, so it stays valid while
    // the entry lives.
    auto& stored = *statement;
    m_statementCache.emplace(std::string(sql), std::move(statement));
    return stored;
}

void Database::forEachRow(std::string_view sql, const Arguments& arguments,
                          const std::function<void(const Row&)>& handler) {
    auto expanded = SqlText::expandLists(sql, arguments);
    // The expanded text must form exactly one statement.
    Statement statement = makeStatement(expanded.sql);
    std::size_t used = 0;
    statement.bindArguments(expanded.arguments, used);
    // A surplus argument throws before any row reaches the handler.
    requireAllPositionalUsed(expanded.arguments, used, sql);
    statement.forEach(handler);
}

std::vector<Row> Database::fetchAll(std::string_view sql, const Arguments& arguments) {
    std::vector<Row> rows;
    // Each row is copied out as the statement steps.
    forEachRow(sql, arguments, [&](const Row& row) { rows.push_back(row); });
    return rows;
}

std::optional<Row> Database::fetchOne(std::string_view sql, const Arguments& arguments) {
    auto expanded = SqlText::expandLists(sql, arguments);
    Statement statement = makeStatement(expanded.sql);
    std::size_t used = 0;
    statement.bindArguments(expanded.arguments, used);
    requireAllPositionalUsed(expanded.arguments, used, sql);
    return statement.fetchOne();
}

std::optional<std::int64_t> Database::fetchInt(std::string_view sql, const Arguments& arguments) {
    auto row = fetchOne(sql, arguments);
    // No row, no column and a NULL value all give nullopt.
    if (!row || row->size() == 0 || (*row)[0].isNull())
        return std::nullopt;
    return row->get<std::int64_t>(std::size_t{0});
}

// Counts rows changed by the most recent INSERT, UPDATE or DELETE on this connection.
std::int64_t Database::changesCount() const {
    return sqlite3_changes64(m_handle);
}

// Counts every change since this connection opened.
std::int64_t Database::totalChangesCount() const {
    return sqlite3_total_changes64(m_handle);
}

std::int64_t Database::lastInsertedRowId() const {
    return sqlite3_last_insert_rowid(m_handle);
}

// SQLite leaves autocommit mode while a transaction is open.
bool Database::isInsideTransaction() const {
    return sqlite3_get_autocommit(m_handle) == 0;
}

std::size_t Database::likePatternLengthLimit() const {
    // A negative new value only reads the limit and leaves it unchanged.
    return static_cast<std::size_t>(sqlite3_limit(m_handle, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1));
}

void Database::trace(std::function<void(std::string_view sql)> handler) {
    if (!handler) {
        // Tracing is turned off before the stored function is freed, so SQLite never calls a
        // released context.
        sqlite3_trace_v2(m_handle, 0, nullptr, nullptr);
        m_traceHandler.reset();
        return;
    }
    auto stored = std::make_unique<std::function<void(std::string_view)>>(std::move(handler));
    // If installing fails, check throws and the new function is destroyed without replacing
    // m_traceHandler.
    check(sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &traceCallback, stored.get()));
    // The old function is freed only after SQLite holds the new pointer.
    m_traceHandler = std::move(stored);
}

} // namespace platform::sql
