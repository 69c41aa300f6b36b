#pragma once

#include "database/Date.hpp"
#include "database/DateTicks.hpp"
#include "database/EntityUrn.hpp"
#include "database/Uuid.hpp"
#include "platform/sql/Record.hpp"
#include "platform/sql/Request.hpp"
#include "platform/sql/Row.hpp"

#include <string_view>

namespace TVKDB {

// A row of DbRecent: a channel played recently, with the position (seconds) to resume from. One row per
// reference; saving again for the same channel updates that row (position, date) and keeps its Id. A
// position that is no finite number is stored as 0.
struct RecentDao {
    static constexpr std::string_view databaseTableName = "DbRecent";

    Uuid id;
    double position = 0;
    EntityUrn entityUrn;
    Date lastModifiedDate{};

    static RecentDao fromRow(const platform::sql::Row& row);
    platform::sql::Columns databaseColumns() const;

    // The rows whose EntityUrn equals the reference's text (Unicode case-insensitive); no order, no limit.
    // Not executed: the caller fetches from it (fetchOne for the channel's entry).
    static platform::sql::Request<RecentDao> byEntityUrn(const EntityUrn& urn);
    // The ten rows with the latest lastModifiedDate, newest first.
    static platform::sql::Request<RecentDao> latest();

    friend bool operator==(const RecentDao&, const RecentDao&) = default;
};

} // namespace TVKDB
