#pragma once

#include "platform/sql/Database.hpp"
#include "platform/sql/Row.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace TVKDB {

// One row of "PRAGMA table_info(table)": the other result columns are ignored, these four are required.
struct TableInfo {
    std::int64_t cid = 0;
    std::string name;
    std::string type;
    bool notNull = false;

    static TableInfo fromRow(const platform::sql::Row& row);
    // The columns of a table (empty when there is no such table). The name is quoted, never spliced raw.
    static std::vector<TableInfo> ofTable(platform::sql::Database& database, std::string_view table);
    // True when a column's name equals `column` exactly (letter case counts).
    static bool hasColumn(platform::sql::Database& database, std::string_view table, std::string_view column);

    friend bool operator==(const TableInfo&, const TableInfo&) = default;
};

} // namespace TVKDB
