#pragma once

#include "platform/sql/Database.hpp"
#include "platform/sql/RecordNotFoundError.hpp"
#include "platform/sql/Request.hpp"
#include "platform/sql/Row.hpp"
#include "platform/sql/Value.hpp"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::sql {

// A record's column map: column name and value, in the record's field order. Names may be the record's
// lower-camel-case field names: SQLite matches column names without regard to case.
using Columns = std::vector<std::pair<std::string, Value>>;

// A record type of one table:
//   static constexpr std::string_view databaseTableName = "DbRecent";
//   static T fromRow(const Row& row);          // throws DecodingError
//   Columns databaseColumns() const;            // every stored field (NULL for absent optionals)
// The primary-key column is "id" unless the type names another in databasePrimaryKey.
template <class T>
concept Record = RowDecodable<T> && requires(const T& record) {
    { T::databaseTableName } -> std::convertible_to<std::string_view>;
    { record.databaseColumns() } -> std::same_as<Columns>;
};

template <Record T>
constexpr std::string_view primaryKeyColumn() {
    if constexpr (requires { T::databasePrimaryKey; })
        return T::databasePrimaryKey;
    else
        return "id";
}

namespace detail {
std::string insertSql(std::string_view table, const Columns& columns);
std::string upsertSql(std::string_view table, const Columns& columns, std::string_view primaryKey);
Arguments columnArguments(const Columns& columns);
std::int64_t updateColumns(Database& database, std::string_view table, const Columns& columns,
                           std::string_view primaryKey, const std::vector<std::string>& only);
const Value& primaryKeyValue(const Columns& columns, std::string_view primaryKey, std::string_view table);
} // namespace detail

// Plain INSERT (a conflict fails with SQLITE_CONSTRAINT).
template <Record T>
void insert(Database& database, const T& record) {
    auto columns = record.databaseColumns();
    database.execute(detail::insertSql(T::databaseTableName, columns), detail::columnArguments(columns));
}

// The save rule: insert the row; when that would break any uniqueness rule of the table (primary key,
// UNIQUE column or unique index), the stored row it clashes with takes every non-key column of the record
// and keeps its own key. INSERT ... ON CONFLICT DO UPDATE, never INSERT OR REPLACE (which would delete the
// clashing row and give it a new key).
template <Record T>
void save(Database& database, const T& record) {
    auto columns = record.databaseColumns();
    database.execute(detail::upsertSql(T::databaseTableName, columns, primaryKeyColumn<T>()),
                     detail::columnArguments(columns));
}

// Like save, and gives back the stored row as it is after the statement (with the key it kept).
template <Record T>
T saveAndFetch(Database& database, const T& record) {
    auto columns = record.databaseColumns();
    auto row = database.fetchOne(detail::upsertSql(T::databaseTableName, columns, primaryKeyColumn<T>()) +
                                     " RETURNING *",
                                 detail::columnArguments(columns));
    return T::fromRow(*row);
}

// Updates the listed columns (all non-key columns when the list is empty) of the row whose key equals the
// record's key; throws RecordNotFoundError when there is no such row.
template <Record T>
void update(Database& database, const T& record, const std::vector<std::string>& columns = {}) {
    if (detail::updateColumns(database, T::databaseTableName, record.databaseColumns(), primaryKeyColumn<T>(),
                              columns) == 0)
        throw RecordNotFoundError(std::string(T::databaseTableName));
}

template <Record T>
std::optional<T> fetchByKey(Database& database, Value key) {
    return Request<T>().filter(std::string(primaryKeyColumn<T>()), std::move(key)).fetchOne(database);
}

template <Record T>
bool existsByKey(Database& database, Value key) {
    return Request<T>().filter(std::string(primaryKeyColumn<T>()), std::move(key)).exists(database);
}

// Deletes the row with that key; true when there was one.
template <Record T>
bool deleteByKey(Database& database, Value key) {
    return Request<T>().filter(std::string(primaryKeyColumn<T>()), std::move(key)).deleteAll(database) > 0;
}

// Deletes the record's own row; true when there was one.
template <Record T>
bool deleteRecord(Database& database, const T& record) {
    auto columns = record.databaseColumns();
    return deleteByKey<T>(database,
                          detail::primaryKeyValue(columns, primaryKeyColumn<T>(), T::databaseTableName));
}

} // namespace platform::sql
