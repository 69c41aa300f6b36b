#pragma once

#include "platform/sql/Arguments.hpp"
#include "platform/sql/Configuration.hpp"
#include "platform/sql/Row.hpp"
#include "platform/sql/Statement.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace platform::sql {

// The name under which every connection registers the Unicode case-insensitive collation
// ("x = ? COLLATE unicode_nocase"): "ÄRGER" equals "ärger", unlike SQLite's ASCII-only NOCASE.
inline constexpr std::string_view unicodeCaseInsensitiveCollation = "unicode_nocase";

// A record type: it names its table, builds itself from a row and lists its columns.
// See Record.hpp for the operations on records.
template <class T>
concept RowDecodable = requires(const Row& row) {
    { T::fromRow(row) } -> std::same_as<T>;
};

// One SQLite connection. A read or write access hands it to its closure; outside an access it must
// not be used. Not thread-safe: the pool and the queue guarantee one thread at a time.
class Database {
public:
    enum class Role { writer, reader, serial };

    // Opens (creating when missing) the database at path, or an in-memory one for ":memory:".
    Database(const std::string& path, const Configuration& configuration, Role role);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const noexcept { return m_handle; }
    const Configuration& configuration() const noexcept { return m_configuration; }
    Role role() const noexcept { return m_role; }

    // Runs every statement of the text in order. Positional arguments are consumed across the
    // statements in order; named ones serve every statement that names them.
    void execute(std::string_view sql, const Arguments& arguments = {});

    // A fresh statement of exactly one SQL statement.
    Statement makeStatement(std::string_view sql);
    // The connection's prepared statement of this text, prepared on first use and kept with the
    // connection; the reference stays valid while the connection lives.
    Statement& cachedStatement(std::string_view sql);

    std::vector<Row> fetchAll(std::string_view sql, const Arguments& arguments = {});
    std::optional<Row> fetchOne(std::string_view sql, const Arguments& arguments = {});
    // The integer of the first column of the first row; none when there is no row or it is NULL.
    std::optional<std::int64_t> fetchInt(std::string_view sql, const Arguments& arguments = {});
    void forEachRow(std::string_view sql, const Arguments& arguments,
                    const std::function<void(const Row&)>& handler);

    // Records (T::fromRow) or single values (the first column, decoded by ValueTraits<T>; NULL throws).
    template <class T>
    std::vector<T> fetchAll(std::string_view sql, const Arguments& arguments = {}) {
        std::vector<T> result;
        forEachRow(sql, arguments, [&](const Row& row) { result.push_back(decodeRow<T>(row)); });
        return result;
    }
    template <class T>
    std::optional<T> fetchOne(std::string_view sql, const Arguments& arguments = {}) {
        auto row = fetchOne(sql, arguments);
        if (!row)
            return std::nullopt;
        return decodeRow<T>(*row);
    }

    std::int64_t changesCount() const;
    std::int64_t totalChangesCount() const;
    std::int64_t lastInsertedRowId() const;
    bool isInsideTransaction() const;
    // The longest LIKE or GLOB pattern, in bytes, that this connection accepts.
    std::size_t likePatternLengthLimit() const;

    // While held, a statement that would commit on its own (SQLite ended the access's transaction after
    // an error) is rolled back and fails with SQLITE_CONSTRAINT_COMMITHOOK: an access's writes never
    // reach the file piecemeal. The access layer holds commits while its closure runs.
    void holdCommits(bool held) noexcept { m_commitsHeld = held; }

    // Installs a statement trace: the handler receives the SQL text of each statement as it starts,
    // without its bound values. An empty handler removes the trace.
    void trace(std::function<void(std::string_view sql)> handler);

    // Throws DatabaseError for a result code other than OK, ROW or DONE, with this connection's message.
    void check(int resultCode, std::string_view sql = {}) const;

private:
    template <class T>
    static T decodeRow(const Row& row) {
        if constexpr (RowDecodable<T>)
            return T::fromRow(row);
        else
            return row.get<T>(std::size_t{0});
    }
    void configure();
    static int commitHook(void* context) noexcept;

    sqlite3* m_handle = nullptr;
    Configuration m_configuration;
    Role m_role;
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> m_statementCache;
    std::unique_ptr<std::function<void(std::string_view)>> m_traceHandler;
    bool m_commitsHeld = false;
};

} // namespace platform::sql
