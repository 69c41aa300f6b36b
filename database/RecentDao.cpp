#include "database/RecentDao.hpp"

#include "database/DateTicks.hpp"

#include <cmath>

namespace TVKDB {

RecentDao RecentDao::fromRow(const platform::sql::Row& row) {
    return RecentDao{row.get<Uuid>("id"), row.get<double>("position"), row.get<EntityUrn>("entityUrn"),
                     row.get<Date>("lastModifiedDate")};
}

platform::sql::Columns RecentDao::databaseColumns() const {
    // The position goes in as a REAL: the INTEGER affinity of the column keeps whole values as integers.
    // SQLite stores NaN as NULL, which the column refuses: a position that is no finite number resumes
    // from the start.
    const double stored = std::isfinite(position) ? position : 0.0;
    return {
        {"id", id}, {"position", stored}, {"entityUrn", entityUrn}, {"lastModifiedDate", lastModifiedDate}};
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
