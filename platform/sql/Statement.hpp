#pragma once

#include "platform/sql/Arguments.hpp"
#include "platform/sql/Row.hpp"
#include "platform/sql/Value.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

struct sqlite3_stmt;

namespace platform::sql {

class Database;

// One prepared statement of one connection. Running it always resets it afterwards, so a cached
// statement is ready for its next use. Not thread-safe: it belongs to its connection's access.
class Statement {
public:
    Statement(Database& database, sqlite3_stmt* handle);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* handle() const noexcept { return m_handle; }
    std::string sql() const;
    int parameterCount() const;
    const std::vector<std::string>& columnNames() const;

    // Sets the complete argument list: every placeholder must get a value, and no positional value may be
    // left over (DatabaseError SQLITE_MISUSE otherwise). List arguments are not accepted here.
    void setArguments(const Arguments& arguments);
    // Binds what this statement names: each "?" takes the next positional value from nextPositional on
    // (which advances), each ":name" its named value. Leftover values are the caller's business: several
    // statements of one text share one argument list.
    void bindArguments(const Arguments& arguments, std::size_t& nextPositional);
    // Binds the values in placeholder order without building an argument list (the fast path of batch
    // inserts). The count must equal the statement's placeholder count.
    template <class... V>
    void bind(const V&... values) {
        requireParameterCount(sizeof...(V));
        clearBindings();
        int index = 0;
        (bindOne(++index, values), ...);
    }
    void bindValue(int index, const Value& value);
    void bindText(int index, std::string_view text);
    void bindInteger(int index, std::int64_t value);
    void bindReal(int index, double value);
    void bindNull(int index);
    void clearBindings();

    // Runs the statement to its end with the arguments set last; returns the number of changed rows.
    std::int64_t execute();
    std::int64_t execute(const Arguments& arguments) {
        setArguments(arguments);
        return execute();
    }

    std::vector<Row> fetchAll();
    std::optional<Row> fetchOne();
    // Calls the handler for each row until the rows end or the handler throws. The row handed over is
    // valid during the call only: the next row is read into it.
    void forEach(const std::function<void(const Row&)>& handler);

private:
    void requireParameterCount(std::size_t count) const;
    void checkBind(int resultCode) const;
    // Plain values go straight to SQLite; only other types are encoded through a Value.
    template <class T>
    void bindOne(int index, const T& value) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>)
            bindText(index, std::string_view(value));
        else if constexpr (std::is_same_v<T, bool>)
            bindInteger(index, value ? 1 : 0);
        else if constexpr (std::is_integral_v<T> && (std::is_signed_v<T> || sizeof(T) < sizeof(std::int64_t)))
            bindInteger(index, static_cast<std::int64_t>(value));
        else if constexpr (std::is_enum_v<T>)
            bindOne(index, static_cast<std::underlying_type_t<T>>(value));
        else if constexpr (std::is_floating_point_v<T>)
            bindReal(index, static_cast<double>(value));
        else
            bindValue(index, Value(value));
    }
    template <class T>
    void bindOne(int index, const std::optional<T>& value) {
        if (value)
            bindOne(index, *value);
        else
            bindNull(index);
    }
    // Steps once: true when a row is ready, false at the end; throws DatabaseError on failure.
    bool step();
    Row currentRow();
    // The current row's values, read into `row` and reusing the storage it holds.
    void readRow(Row& row);
    void reset() noexcept;

    Database* m_database;
    sqlite3_stmt* m_handle;
    mutable std::shared_ptr<const std::vector<std::string>> m_columnNames;
};

} // namespace platform::sql
