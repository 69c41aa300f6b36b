#pragma once

#include "database/EntityUrn.hpp"
#include "database/Uuid.hpp"
#include "platform/sql/Database.hpp"
#include "platform/sql/Record.hpp"
#include "platform/sql/Row.hpp"

#include <cstdint>
#include <string_view>

namespace TVKDB {

// A row of DbLockedItem: the referenced playlist, section or channel is locked. One row per reference
// (EntityUrn is UNIQUE); saving a second lock of the same item updates the first row and keeps its Id.
struct LockedItemDao {
    static constexpr std::string_view databaseTableName = "DbLockedItem";

    Uuid id;
    EntityUrn entityUrn;

    static LockedItemDao fromRow(const platform::sql::Row& row);
    platform::sql::Columns databaseColumns() const;

    // True when a row's EntityUrn equals the reference's text, compared with the Unicode
    // case-insensitive collation.
    static bool byEntityUrn(const EntityUrn& urn, platform::sql::Database& database);
    // Deletes those rows; gives how many were deleted (0 is no error).
    static std::int64_t deleteByEntityUrn(const EntityUrn& urn, platform::sql::Database& database);

    friend bool operator==(const LockedItemDao&, const LockedItemDao&) = default;
};

} // namespace TVKDB
