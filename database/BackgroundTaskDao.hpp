#pragma once

#include "database/BackgroundTaskState.hpp"
#include "database/BackgroundTaskType.hpp"
#include "database/Date.hpp"
#include "database/DateTicks.hpp"
#include "database/EntityUrn.hpp"
#include "database/Uuid.hpp"
#include "platform/sql/Database.hpp"
#include "platform/sql/Record.hpp"
#include "platform/sql/Row.hpp"

#include <optional>
#include <string_view>

namespace TVKDB {

// A row of DbBackgroundTask: the bookkeeping of one recurring background job.
struct BackgroundTaskDao {
    static constexpr std::string_view databaseTableName = "DbBackgroundTask";

    Uuid id;
    std::optional<EntityUrn> entityUrn;
    BackgroundTaskType backgroundTaskType = BackgroundTaskType::programmeUpdate;
    BackgroundTaskState backgroundTaskState = BackgroundTaskState::idle;
    Date lastModifiedDate{};

    static BackgroundTaskDao fromRow(const platform::sql::Row& row);
    platform::sql::Columns databaseColumns() const;

    // The record of that job type (LIMIT 1, no order), or none.
    static std::optional<BackgroundTaskDao> byType(BackgroundTaskType type,
                                                   platform::sql::Database& database);
    // The record of that job type about that item (reference compared Unicode case-insensitively), or none.
    static std::optional<BackgroundTaskDao> byEntityUrnAndType(const EntityUrn& urn, BackgroundTaskType type,
                                                               platform::sql::Database& database);

    friend bool operator==(const BackgroundTaskDao&, const BackgroundTaskDao&) = default;
};

} // namespace TVKDB
