#pragma once

#include "platform/sql/Database.hpp"

#include <string>
#include <vector>

namespace TVKDB::testing {

// The schema of a database file as comparable text lines.
struct SchemaSnapshot {
    // sqlite_master as "type name tbl_name: sql", the migration-time literals replaced by one marker.
    static std::vector<std::string> master(platform::sql::Database& database);
    // The structure as SQLite reports it (columns, indexes and their columns, foreign keys), independent of
    // how the CREATE texts were written.
    static std::vector<std::string> structure(platform::sql::Database& database);
    // The text with every quoted 'yyyy-MM-dd HH:mm:ss.SSS' replaced by '<migration time>'.
    static std::string withoutMigrationTime(std::string text);
};

} // namespace TVKDB::testing
