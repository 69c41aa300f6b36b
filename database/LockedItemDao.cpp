/*
 * Maps DbLockedItem rows to and from LockedItemDao.
 */
#include "database/LockedItemDao.hpp"

#include "platform/sql/Request.hpp"

namespace TVKDB {

namespace {

// The existence check and the deletion share this one filter under the Unicode case-insensitive
// collation, so they always match the same rows.
platform::sql::Request<LockedItemDao> rowsOf(const EntityUrn& urn) {
    return platform::sql::Request<LockedItemDao>().filter("entityUrn", urn,
                                                          platform::sql::unicodeCaseInsensitiveCollation);
}

} // namespace

LockedItemDao LockedItemDao::fromRow(const platform::sql::Row& row) {
    return LockedItemDao{row.get<Uuid>("id"), row.get<EntityUrn>("entityUrn")};
}

platform::sql::Columns LockedItemDao::databaseColumns() const {
    return {{"id", id}, {"entityUrn", entityUrn}};
}

bool LockedItemDao::byEntityUrn(const EntityUrn& urn, platform::sql::Database& database) {
    return rowsOf(urn).exists(database);
}

std::int64_t LockedItemDao::deleteByEntityUrn(const EntityUrn& urn, platform::sql::Database& database) {
    return rowsOf(urn).deleteAll(database);
}

} // namespace TVKDB
