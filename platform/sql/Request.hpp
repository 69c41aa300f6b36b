#pragma once

#include "platform/sql/Arguments.hpp"
#include "platform/sql/Database.hpp"
#include "platform/sql/Row.hpp"
#include "platform/sql/Value.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::sql {

enum class Ordering { ascending, descending };

// A request on one table: equality filters (joined with AND, optionally under a collation), ordering,
// a row limit. A value type: each modifier returns a new request. Column and table names come from the
// code, never from outside input; values are always bound.
class TableRequest {
public:
    explicit TableRequest(std::string table);

    // column = value (column IS NULL for a NULL value), optionally compared under the named collation,
    // e.g. unicodeCaseInsensitiveCollation.
    TableRequest filter(std::string column, Value value,
                        std::optional<std::string_view> collation = std::nullopt) const;
    TableRequest order(std::string column, Ordering ordering = Ordering::ascending) const;
    TableRequest limit(std::int64_t count) const;

    const std::string& table() const noexcept { return m_table; }

    // The SELECT text and its arguments.
    std::string selectSql() const;
    Arguments arguments() const;

    std::vector<Row> fetchRows(Database& database) const;
    // The first row (the request with LIMIT 1), or none.
    std::optional<Row> fetchOneRow(Database& database) const;
    std::int64_t fetchCount(Database& database) const;
    bool exists(Database& database) const;
    // Deletes the matching rows (within the ordering and limit) and returns how many were deleted.
    std::int64_t deleteAll(Database& database) const;

private:
    struct Filter {
        std::string column;
        Value value;
        std::optional<std::string> collation;
    };
    std::string whereClause() const;
    std::string orderAndLimitClause() const;

    std::string m_table;
    std::vector<Filter> m_filters;
    std::vector<std::pair<std::string, Ordering>> m_orderings;
    std::optional<std::int64_t> m_limit;
};

// A TableRequest whose rows decode as records T (T::fromRow; T::databaseTableName names the table).
// (Not constrained on the class itself, so that a record may name Request<Itself> in its own declaration.)
template <class T>
class Request {
public:
    Request()
        : m_request(std::string(T::databaseTableName)) {}

    Request filter(std::string column, Value value,
                   std::optional<std::string_view> collation = std::nullopt) const {
        return Request(m_request.filter(std::move(column), std::move(value), collation));
    }
    Request order(std::string column, Ordering ordering = Ordering::ascending) const {
        return Request(m_request.order(std::move(column), ordering));
    }
    Request limit(std::int64_t count) const { return Request(m_request.limit(count)); }

    std::vector<T> fetchAll(Database& database) const {
        std::vector<T> records;
        for (const auto& row : m_request.fetchRows(database))
            records.push_back(T::fromRow(row));
        return records;
    }
    std::optional<T> fetchOne(Database& database) const {
        auto row = m_request.fetchOneRow(database);
        if (!row)
            return std::nullopt;
        return T::fromRow(*row);
    }
    std::int64_t fetchCount(Database& database) const { return m_request.fetchCount(database); }
    bool exists(Database& database) const { return m_request.exists(database); }
    std::int64_t deleteAll(Database& database) const { return m_request.deleteAll(database); }

    const TableRequest& tableRequest() const noexcept { return m_request; }

private:
    explicit Request(TableRequest request)
        : m_request(std::move(request)) {}

    TableRequest m_request;
};

} // namespace platform::sql
