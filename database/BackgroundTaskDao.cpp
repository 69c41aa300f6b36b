/*
 * Maps DbBackgroundTask rows to and from BackgroundTaskDao and finds one job record by type,
 * optionally narrowed to one item's reference. Each lookup builds a platform::sql::Request, limits
 * it to one row and returns that row or none.
 */
#include "database/BackgroundTaskDao.hpp"

#include "database/DateTicks.hpp"
#include "platform/sql/Request.hpp"

namespace TVKDB {

BackgroundTaskDao BackgroundTaskDao::fromRow(const platform::sql::Row& row) {
    return BackgroundTaskDao{row.get<Uuid>("id"), row.getOptional<EntityUrn>("entityUrn"),
                             row.get<BackgroundTaskType>("backgroundTaskType"),
                             row.get<BackgroundTaskState>("backgroundTaskState"),
                             row.get<Date>("lastModifiedDate")};
}

platform::sql::Columns BackgroundTaskDao::databaseColumns() const {
    // The keys here must match the names fromRow reads, so a column renamed in one place must be
    // renamed in the other.
    return {{"id", id},
            {"entityUrn", entityUrn},
            {"backgroundTaskType", backgroundTaskType},
            {"backgroundTaskState", backgroundTaskState},
            {"lastModifiedDate", lastModifiedDate}};
}

std::optional<BackgroundTaskDao> BackgroundTaskDao::byType(BackgroundTaskType type,
                                                           platform::sql::Database& database) {
    return platform::sql::Request<BackgroundTaskDao>()
        .filter("backgroundTaskType", type)
        .limit(1)
        .fetchOne(database);
}

std::optional<BackgroundTaskDao> BackgroundTaskDao::byEntityUrnAndType(const EntityUrn& urn,
                                                                       BackgroundTaskType type,
                                                                       platform::sql::Database& database) {
    // The collation is passed only with the entityUrn filter, so a reference that differs only in
    // letter case still matches while the type filter stays a plain comparison.
    return platform::sql::Request<BackgroundTaskDao>()
        .filter("entityUrn", urn, platform::sql::unicodeCaseInsensitiveCollation)
        .filter("backgroundTaskType", type)
        .limit(1)
        .fetchOne(database);
}

} // namespace TVKDB
