#include "database/RecentDao.hpp"

#include "database/DateTicks.hpp"

namespace TVKDB {

RecentDao RecentDao::fromRow(const platform::sql::Row& row) {
    return RecentDao{row.get<Uuid>("id"), row.get<double>("position"), row.get<EntityUrn>("entityUrn"),
                     row.get<Date>("lastModifiedDate")};
}

platform::sql::Columns RecentDao::databaseColumns() const {
    // The position goes in as a REAL: the INTEGER affinity of the column keeps whole values as integers.
    return {
        {"id", id}, {"position", position}, {"entityUrn", entityUrn}, {"lastModifiedDate", lastModifiedDate}};
}

platform::sql::Request<RecentDao> RecentDao::byEntityUrn(const EntityUrn& urn) {
    return platform::sql::Request<RecentDao>().filter("entityUrn", urn,
                                                      platform::sql::unicodeCaseInsensitiveCollation);
}

platform::sql::Request<RecentDao> RecentDao::latest() {
    return platform::sql::Request<RecentDao>()
        .order("lastModifiedDate", platform::sql::Ordering::descending)
        .limit(10);
}

} // namespace TVKDB
