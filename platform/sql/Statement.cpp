/*
 * Wraps one prepared SQLite statement: it binds an Arguments set to the placeholders, steps the
 * statement and copies each result row into a Row. The Statement owns the handle and finalizes it
 * when destroyed; a move leaves the source with a null handle. Every run (execute, fetchAll,
 * fetchOne, forEach) resets the statement on exit through ResetGuard, so it can be run again.
 * sqlite3_reset keeps bindings; only setArguments clears them. Column names are read once and
 * shared by every Row taken from the statement.
 */
#include "platform/sql/Statement.hpp"

#include "platform/sql/Database.hpp"
#include "platform/sql/DatabaseError.hpp"

#include <sqlite3.h>

namespace platform::sql {

namespace {

// Resets the statement when a run ends, by success or by exception.
class ResetGuard {
public:
    explicit ResetGuard(sqlite3_stmt* handle)
        : m_handle(handle) {}
    // Runs when the scope ends, also when step or a row handler throws, so no run leaves the
    // statement mid-step.
    ~ResetGuard() { sqlite3_reset(m_handle); }
    ResetGuard(const ResetGuard&) = delete;
    ResetGuard& operator=(const ResetGuard&) = delete;

private:
    sqlite3_stmt* m_handle;
};

} // namespace

Statement::Statement(Database& database, sqlite3_stmt* handle)
    : m_database(&database)
    , m_handle(handle) {}

Statement::~Statement() {
    if (m_handle)
        sqlite3_finalize(m_handle);
}

Statement::Statement(Statement&& other) noexcept
    : m_database(other.m_database)
    , m_handle(other.m_handle)
    , m_columnNames(std::move(other.m_columnNames)) {
    // The null handle keeps the moved-from destructor from finalizing the statement now owned
    // here.
    other.m_handle = nullptr;
}

std::string Statement::sql() const {
    const char* text = sqlite3_sql(m_handle);
    // sqlite3_sql can return null; the text is then empty.
    return text ? text : "";
}

int Statement::parameterCount() const {
    return sqlite3_bind_parameter_count(m_handle);
}

const std::vector<std::string>& Statement::columnNames() const {
    // Built on first use and kept; the shared_ptr lets each Row point at the same names without
    // copying them.
    if (!m_columnNames) {
        auto names = std::make_shared<std::vector<std::string>>();
        int count = sqlite3_column_count(m_handle);
        names->reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const char* name = sqlite3_column_name(m_handle, i);
            // A null name becomes an empty string, so index positions still line up with the
            // columns.
            names->emplace_back(name ? name : "");
        }
        m_columnNames = std::move(names);
    }
    return *m_columnNames;
}

void Statement::requireParameterCount(std::size_t count) const {
    if (static_cast<std::size_t>(parameterCount()) != count)
        throw DatabaseError(SQLITE_MISUSE,
                            "wrong number of statement arguments: " + std::to_string(count) + " for " +
                                std::to_string(parameterCount()) + " placeholders",
                            sql());
}

void Statement::setArguments(const Arguments& arguments) {
    // List placeholders must be rewritten in the SQL text before preparing, which a prepared
    // statement no longer allows.
    if (!arguments.lists().empty())
        throw DatabaseError(SQLITE_MISUSE, "list arguments need Database::execute or fetch", sql());
    // Clearing sets every parameter to NULL, so no value from an earlier run carries over.
    clearBindings();
    std::size_t nextPositional = 0;
    bindArguments(arguments, nextPositional);
    // Every positional value must be used: three positional values for two "?" placeholders throw
    // here.
    if (nextPositional != arguments.positional().size())
        throw DatabaseError(
            SQLITE_MISUSE,
            "too many positional statement arguments: " + std::to_string(arguments.positional().size()) +
                " for " + std::to_string(nextPositional) + " placeholders",
            sql());
}

void Statement::bindArguments(const Arguments& arguments, std::size_t& nextPositional) {
    const auto& positional = arguments.positional();
    int count = parameterCount();
    // Parameters are 1-based. Each "?" or "?NNN" takes the next positional value in index order. A
    // ":id", "@id" or "$id" is looked up by its name without the first character.
    for (int index = 1; index <= count; ++index) {
        const char* name = sqlite3_bind_parameter_name(m_handle, index);
        if (!name || name[0] == '?') {
            if (nextPositional >= positional.size())
                throw DatabaseError(SQLITE_MISUSE,
                                    "missing positional statement argument " + std::to_string(index), sql());
            bindValue(index, positional[nextPositional++]);
        } else {
            const Value* value = arguments.find(name + 1);
            if (!value)
                throw DatabaseError(SQLITE_MISUSE, std::string("missing statement argument ") + name, sql());
            bindValue(index, *value);
        }
    }
}

void Statement::bindValue(int index, const Value& value) {
    switch (value.type()) {
    case Value::Type::null:
        bindNull(index);
        return;
    case Value::Type::integer:
        bindInteger(index, *value.integer());
        return;
    case Value::Type::real:
        bindReal(index, *value.real());
        return;
    case Value::Type::text:
        bindText(index, *value.text());
        return;
    case Value::Type::blob: {
        const Blob& blob = *value.blob();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the Value need not outlive the binding.
        checkBind(sqlite3_bind_blob64(m_handle, index, blob.data(), blob.size(), SQLITE_TRANSIENT));
        return;
    }
    }
}

void Statement::bindText(int index, std::string_view text) {
    // Text is bound by byte length, so embedded NUL bytes are kept.
    checkBind(sqlite3_bind_text64(m_handle, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void Statement::bindInteger(int index, std::int64_t value) {
    checkBind(sqlite3_bind_int64(m_handle, index, value));
}

void Statement::bindReal(int index, double value) {
    checkBind(sqlite3_bind_double(m_handle, index, value));
}

void Statement::bindNull(int index) {
    checkBind(sqlite3_bind_null(m_handle, index));
}

void Statement::checkBind(int resultCode) const {
    // The statement's text goes into the error only: copying it for every bound value of a large batch
    // costs more than the binding itself.
    if (resultCode != SQLITE_OK)
        m_database->check(resultCode, sql());
}

void Statement::clearBindings() {
    // SQLite refuses new bindings while a statement is mid-run, so the reset comes first.
    sqlite3_reset(m_handle);
    sqlite3_clear_bindings(m_handle);
}

bool Statement::step() {
    int result = sqlite3_step(m_handle);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    // Codes other than ROW and DONE go to check; false is returned if check returns.
    m_database->check(result, sql());
    return false;
}

Row Statement::currentRow() {
    Row row;
    readRow(row);
    return row;
}

void Statement::readRow(Row& row) {
    const auto& names = columnNames();
    // The row shares the statement's names pointer instead of copying the vector.
    row.m_columnNames = m_columnNames;
    auto& values = row.m_values;
    // On a reused Row, resize keeps the existing value slots, which are overwritten below.
    values.resize(names.size());
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        auto& value = values[static_cast<std::size_t>(i)];
        switch (sqlite3_column_type(m_handle, i)) {
        case SQLITE_INTEGER:
            value = Value(static_cast<std::int64_t>(sqlite3_column_int64(m_handle, i)));
            break;
        case SQLITE_FLOAT:
            value = Value(sqlite3_column_double(m_handle, i));
            break;
        case SQLITE_TEXT: {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(m_handle, i));
            // sqlite3_column_bytes is read after sqlite3_column_text, so it gives the UTF-8 byte
            // length of the text just fetched.
            value.setText(
                std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(m_handle, i))));
            break;
        }
        case SQLITE_BLOB: {
            auto data = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_handle, i));
            auto size = static_cast<std::size_t>(sqlite3_column_bytes(m_handle, i));
            // A zero-length blob comes back as a null pointer; that gives an empty Blob.
            value = Value(data ? Blob(data, data + size) : Blob{});
            break;
        }
        default:
            // SQLITE_NULL and any other type code become a NULL Value.
            value = Value();
            break;
        }
    }
}

void Statement::reset() noexcept {
    sqlite3_reset(m_handle);
}

std::int64_t Statement::execute() {
    ResetGuard guard(m_handle);
    while (step()) {
    }
    // sqlite3_changes64 gives the count of the most recent finished INSERT, UPDATE or DELETE on
    // the connection; after a SELECT, that is an earlier statement's count.
    return sqlite3_changes64(sqlite3_db_handle(m_handle));
}

std::vector<Row> Statement::fetchAll() {
    ResetGuard guard(m_handle);
    std::vector<Row> rows;
    while (step())
        rows.push_back(currentRow());
    return rows;
}

std::optional<Row> Statement::fetchOne() {
    ResetGuard guard(m_handle);
    if (!step())
        return std::nullopt;
    // Only the first row is read; the guard's reset drops any rows after it.
    return currentRow();
}

void Statement::forEach(const std::function<void(const Row&)>& handler) {
    ResetGuard guard(m_handle);
    // One Row is refilled for each step. The handler's reference holds only until the next row, so
    // a row kept longer must be copied.
    Row row;
    while (step()) {
        readRow(row);
        handler(row);
    }
}

} // namespace platform::sql
