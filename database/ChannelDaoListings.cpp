// The listings of one section's channels.
#include "database/ChannelDao.hpp"
#include "database/LockedRows.hpp"
#include "platform/sql/Arguments.hpp"

#include <string>

namespace TVKDB {

namespace {

constexpr std::string_view bySectionSql =
    "SELECT c.*, l.Id IS NOT NULL AS IsLocked\n"
    "FROM DbChannel c\n"
    "JOIN DbSection s ON s.Id=c.SectionId\n"
    "LEFT JOIN DbLockedItem l ON l.EntityUrn = 'Urn:Channel:Guid:'||c.Id\n"
    "WHERE c.ChannelType=:channelType\n"
    "AND s.Id=:sectionId";

constexpr std::string_view sameSectionSql =
    "SELECT c.*, l.Id IS NOT NULL AS IsLocked\n"
    "FROM DbChannel c\n"
    "LEFT JOIN DbLockedItem l ON l.EntityUrn = 'Urn:Channel:Guid:'||c.Id\n"
    "WHERE c.SectionId IN (\n"
    "    SELECT s.Id\n"
    "    FROM DbSection s\n"
    "    JOIN DbChannel c ON s.Id=c.SectionId\n"
    "    WHERE c.ChannelType=:channelType\n"
    "    AND c.Id=:channelId\n"
    ")";

// The collation belongs to the expression just before it: after the "ext" condition it makes that
// comparison ignore case; without it, it applies to the section comparison.
constexpr std::string_view withoutExt = "\nAND c.IndexableName != 'ext'";
constexpr std::string_view collateAndOrder = "\nCOLLATE NOCASE\nORDER BY c.[Order] ASC";

constexpr std::string_view bySectionOrderedSql =
    "SELECT c.*, l.Id IS NOT NULL AS IsLocked\n"
    "FROM DbChannel c\n"
    "LEFT JOIN DbLockedItem l ON l.EntityUrn = 'Urn:Channel:Guid:'||c.Id\n"
    "JOIN DbSection s ON s.Id = c.SectionId\n"
    "WHERE c.ChannelType = ?\n"
    "AND s.Id = ? COLLATE NOCASE\n"
    "GROUP BY c.Name\n"
    "ORDER BY s.[Order], c.[Order] ASC";

// The shared tail of bySectionAndType and sameSection.
std::vector<ChannelDao> fetchSectionListing(platform::sql::Database& database, std::string sql,
                                            const platform::sql::Arguments& arguments, ChannelType type,
                                            std::int64_t limit) {
    if (type != ChannelType::live)
        sql += withoutExt;
    sql += collateAndOrder;
    if (limit >= 1)
        sql += "\nLIMIT " + std::to_string(limit);
    return LockedRows::fetchAll<ChannelDao>(database, sql, arguments);
}

} // namespace

std::vector<ChannelDao> ChannelDao::bySectionAndType(platform::sql::Database& database, const Uuid& sectionId,
                                                     ChannelType type, std::int64_t limit) {
    auto arguments = platform::sql::Arguments::named({{"sectionId", sectionId}, {"channelType", type}});
    return fetchSectionListing(database, std::string(bySectionSql), arguments, type, limit);
}

std::vector<ChannelDao> ChannelDao::sameSection(platform::sql::Database& database, const Uuid& channelId,
                                                ChannelType type, std::int64_t limit) {
    auto arguments = platform::sql::Arguments::named({{"channelId", channelId}, {"channelType", type}});
    return fetchSectionListing(database, std::string(sameSectionSql), arguments, type, limit);
}

std::vector<ChannelDao> ChannelDao::bySectionOrdered(platform::sql::Database& database,
                                                     const Uuid& sectionId) {
    // A row that does not build fails the listing like every other one: a partial list would pass for the
    // whole section.
    return LockedRows::fetchAll<ChannelDao>(database, bySectionOrderedSql,
                                            {ChannelType::tvSerie, sectionId.uppercaseString()});
}

} // namespace TVKDB
