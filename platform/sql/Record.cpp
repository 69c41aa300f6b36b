/*
 * Builds the SQL and arguments that insert, upsert or update one record given as ordered name and
 * value pairs. Column names are matched to the primary key ASCII case-insensitively. Arguments
 * always follow the column order, so they line up with the placeholders.
 */
#include "platform/sql/Record.hpp"

#include "platform/sql/DatabaseError.hpp"
#include "platform/sql/SqlText.hpp"

#include <algorithm>
#include <sqlite3.h>

namespace platform::sql::detail {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    // Lengths must match too: the four-iterator std::equal is false for "id" against "ids".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return lower(x) == lower(y);
    });
}

std::string columnList(const Columns& columns) {
    std::string list;
    for (const auto& [name, value] : columns) {
        if (!list.empty())
            list += ',';
        list += SqlText::quoteIdentifier(name);
    }
    return list;
}

std::string placeholders(std::size_t count) {
    std::string list;
    // Three columns give "?,?,?".
    for (std::size_t i = 0; i < count; ++i)
        list += i == 0 ? "?" : ",?";
    return list;
}

} // namespace

std::string insertSql(std::string_view table, const Columns& columns) {
    return "INSERT INTO " + SqlText::quoteIdentifier(table) + " (" + columnList(columns) + ") VALUES (" +
           placeholders(columns.size()) + ")";
}

std::string upsertSql(std::string_view table, const Columns& columns, std::string_view primaryKey) {
    // The key is inserted but never reassigned: with columns id and name and key id, only name is
    // set from excluded. A record holding only its key gets DO NOTHING, so a clash leaves the
    // existing row as it was.
    std::string assignments;
    for (const auto& [name, value] : columns) {
        if (sameName(name, primaryKey))
            continue;
        if (!assignments.empty())
            assignments += ',';
        auto quoted = SqlText::quoteIdentifier(name);
        assignments += quoted + "=excluded." + quoted;
    }
    // No target: the last ON CONFLICT clause catches a clash with any uniqueness rule of the table.
    return insertSql(table, columns) + " ON CONFLICT DO " +
           (assignments.empty() ? std::string("NOTHING") : "UPDATE SET " + assignments);
}

Arguments columnArguments(const Columns& columns) {
    // Same order as columnList, so each value meets its own placeholder.
    std::vector<Value> values;
    values.reserve(columns.size());
    for (const auto& [name, value] : columns)
        values.push_back(value);
    return Arguments(std::move(values));
}

const Value& primaryKeyValue(const Columns& columns, std::string_view primaryKey, std::string_view table) {
    for (const auto& [name, value] : columns) {
        if (sameName(name, primaryKey))
            return value;
    }
    throw DatabaseError(SQLITE_MISUSE, "record of " + std::string(table) + " has no primary-key column");
}

std::int64_t updateColumns(Database& database, std::string_view table, const Columns& columns,
                           std::string_view primaryKey, const std::vector<std::string>& only) {
    // Looked up first, so a record without its key fails before any SQL is built or run.
    const Value& key = primaryKeyValue(columns, primaryKey, table);
    std::string assignments;
    Arguments arguments;
    for (const auto& column : columns) {
        // Named members, not a structured binding: clang 14 cannot capture a binding in a lambda.
        const auto& name = column.first;
        const auto& value = column.second;
        if (sameName(name, primaryKey))
            continue;
        // An empty only list means every non-key column; otherwise only the named ones count,
        // matched case-insensitively.
        if (!only.empty() && std::none_of(only.begin(), only.end(),
                                          [&](const std::string& wanted) { return sameName(wanted, name); }))
            continue;
        if (!assignments.empty())
            assignments += ',';
        assignments += SqlText::quoteIdentifier(name) + "=?";
        arguments.append(value);
    }
    // Every name in only must be a column of the record; naming the key passes this check yet adds
    // no assignment.
    for (const auto& wanted : only) {
        if (std::none_of(columns.begin(), columns.end(),
                         [&](const auto& column) { return sameName(column.first, wanted); }))
            throw DatabaseError(SQLITE_MISUSE,
                                "no column " + wanted + " in a record of " + std::string(table));
    }
    // With only holding just the key, for instance, this returns the count of rows with that key
    // instead of updating.
    if (assignments.empty()) {
        // Nothing to change: the update still tells whether the row exists.
        return database
            .fetchInt("SELECT COUNT(*) FROM " + SqlText::quoteIdentifier(table) + " WHERE " +
                          SqlText::quoteIdentifier(primaryKey) + "=?",
                      {key})
            .value_or(0);
    }
    // The key goes last, matching the WHERE placeholder after all the SET ones.
    arguments.append(key);
    database.execute("UPDATE " + SqlText::quoteIdentifier(table) + " SET " + assignments + " WHERE " +
                         SqlText::quoteIdentifier(primaryKey) + "=?",
                     arguments);
    return database.changesCount();
}

} // namespace platform::sql::detail
