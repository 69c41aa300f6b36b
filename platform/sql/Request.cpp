/*
 * Builds SELECT, COUNT, EXISTS and DELETE text for a TableRequest and runs it on a Database. Each
 * modifier copies the request, so a base request can be extended in several ways without changing
 * it. whereClause and arguments walk m_filters in the same order and both skip NULL filters, which
 * get no placeholder, so the nth "?" always meets the nth argument.
 */
#include "platform/sql/Request.hpp"

#include "platform/sql/SqlText.hpp"

namespace platform::sql {

TableRequest::TableRequest(std::string table)
    : m_table(std::move(table)) {}

TableRequest TableRequest::filter(std::string column, Value value,
                                  std::optional<std::string_view> collation) const {
    // The copy carries all earlier filters, orderings and the limit; the request this is called on
    // stays as it was.
    TableRequest copy = *this;
    copy.m_filters.push_back({std::move(column), std::move(value),
                              collation ? std::optional<std::string>(*collation) : std::nullopt});
    return copy;
}

TableRequest TableRequest::order(std::string column, Ordering ordering) const {
    TableRequest copy = *this;
    copy.m_orderings.emplace_back(std::move(column), ordering);
    return copy;
}

TableRequest TableRequest::limit(std::int64_t count) const {
    TableRequest copy = *this;
    copy.m_limit = count;
    return copy;
}

std::string TableRequest::whereClause() const {
    std::string clause;
    for (const auto& filter : m_filters) {
        clause += clause.empty() ? " WHERE " : " AND ";
        clause += SqlText::quoteIdentifier(filter.column);
        // "= ?" with a NULL never matches, so NULL becomes IS NULL with no placeholder and no
        // collation. Example: filter("a", 1).filter("b", NULL) gives ` WHERE "a" = ? AND "b" IS
        // NULL` with the single argument 1.
        if (filter.value.isNull()) {
            clause += " IS NULL";
            continue;
        }
        clause += " = ?";
        if (filter.collation)
            clause += " COLLATE " + SqlText::quoteIdentifier(*filter.collation);
    }
    return clause;
}

std::string TableRequest::orderAndLimitClause() const {
    std::string clause;
    for (const auto& [column, ordering] : m_orderings) {
        clause += clause.empty() ? " ORDER BY " : ", ";
        clause += SqlText::quoteIdentifier(column) + (ordering == Ordering::ascending ? " ASC" : " DESC");
    }
    // A limit of 0 is set, so it is still written as LIMIT 0.
    if (m_limit)
        clause += " LIMIT " + std::to_string(*m_limit);
    return clause;
}

std::string TableRequest::selectSql() const {
    return "SELECT * FROM " + SqlText::quoteIdentifier(m_table) + whereClause() + orderAndLimitClause();
}

Arguments TableRequest::arguments() const {
    Arguments arguments;
    for (const auto& filter : m_filters) {
        if (!filter.value.isNull())
            arguments.append(filter.value);
    }
    return arguments;
}

std::vector<Row> TableRequest::fetchRows(Database& database) const {
    return database.fetchAll(selectSql(), arguments());
}

std::optional<Row> TableRequest::fetchOneRow(Database& database) const {
    // limit(1) works on a copy and replaces any limit already set.
    return database.fetchOne(limit(1).selectSql(), arguments());
}

std::int64_t TableRequest::fetchCount(Database& database) const {
    // A limit must bound the count, so a limited or ordered request is counted over its own SELECT
    // as a subquery; otherwise the table is counted directly.
    std::string sql = (m_limit || !m_orderings.empty())
                          ? "SELECT COUNT(*) FROM (" + selectSql() + ")"
                          : "SELECT COUNT(*) FROM " + SqlText::quoteIdentifier(m_table) + whereClause();
    return database.fetchInt(sql, arguments()).value_or(0);
}

bool TableRequest::exists(Database& database) const {
    // EXISTS yields 0 or 1; a missing result counts as false.
    return database.fetchInt("SELECT EXISTS (" + limit(1).selectSql() + ")", arguments()).value_or(0) != 0;
}

std::int64_t TableRequest::deleteAll(Database& database) const {
    auto table = SqlText::quoteIdentifier(m_table);
    // SQLite takes DELETE with ORDER BY and LIMIT only when built for it, so the rows to delete
    // are picked by rowid in a subquery that keeps the ordering and limit. Without a limit, the
    // orderings are left out.
    if (m_limit)
        database.execute("DELETE FROM " + table + " WHERE rowid IN (SELECT rowid FROM " + table +
                             whereClause() + orderAndLimitClause() + ")",
                         arguments());
    else
        database.execute("DELETE FROM " + table + whereClause(), arguments());
    // The count of rows changed by the DELETE just run.
    return database.changesCount();
}

} // namespace platform::sql
