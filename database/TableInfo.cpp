#include "database/TableInfo.hpp"

#include "platform/sql/SqlText.hpp"

namespace TVKDB {

TableInfo TableInfo::fromRow(const platform::sql::Row& row) {
    return TableInfo{row.get<std::int64_t>("cid"), row.get<std::string>("name"), row.get<std::string>("type"),
                     row.get<bool>("notnull")};
}

std::vector<TableInfo> TableInfo::ofTable(platform::sql::Database& database, std::string_view table) {
    return database.fetchAll<TableInfo>("PRAGMA table_info(" +
                                        platform::sql::SqlText::quoteIdentifier(table) + ")");
}

bool TableInfo::hasColumn(platform::sql::Database& database, std::string_view table,
                          std::string_view column) {
    for (const auto& info : ofTable(database, table)) {
        if (info.name == column)
            return true;
    }
    return false;
}

} // namespace TVKDB
