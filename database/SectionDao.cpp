/*
 * Maps DbSection rows to SectionDao and back, counts a section's channels, lists and searches
 * sections with their lock state, and inserts parsed sections in a batch. The listing and the
 * search build their SQL from the pieces above, adding a condition and its named argument only
 * when the matching optional is given. They then pass the text to LockedRows, which reads the
 * IsLocked column. Sections are matched against lock references by appending the stored Id to a
 * fixed prefix.
 */
#include "database/SectionDao.hpp"

#include "database/BatchInsert.hpp"
#include "database/LockedRows.hpp"
#include "platform/sql/Arguments.hpp"

#include <string>

namespace TVKDB {

namespace {

// The texts below begin with blanks and are appended without line feeds between them: the blanks alone
// separate the pieces.
constexpr std::string_view countSql = "    SELECT COUNT(*) FROM DbSection s\n"
                                      "    JOIN DbChannel c on c.SectionId=s.Id\n"
                                      "    WHERE s.Id = :sectionId";
constexpr std::string_view countTypeCondition = "    AND c.channelType = :type";

// The subquery keeps only sections with a matching channel and is left open here for the type
// condition, which byPlaylistEnd follows by closing it. :playlistId is bound once and used in both
// places.
constexpr std::string_view byPlaylistSql =
    "    SELECT s.*, l.Id IS NOT NULL AS IsLocked\n"
    "    FROM DbSection s\n"
    "    LEFT JOIN DbLockedItem l ON l.EntityUrn = 'Urn:Section:Guid:'||s.Id\n"
    "    WHERE s.Id IN (\n"
    "        SELECT DISTINCT s.Id\n"
    "        FROM DbSection s\n"
    "        JOIN DbChannel c ON c.SectionId=s.Id\n"
    "        WHERE s.PlaylistId=:playlistId";
constexpr std::string_view byPlaylistTypeCondition = "        AND c.ChannelType=:type";
constexpr std::string_view byPlaylistEnd = "    )\n"
                                           "    AND PlaylistId=:playlistId\n"
                                           "    ORDER BY [Order] ASC";

constexpr std::string_view searchSql =
    "SELECT s.*, l.Id IS NOT NULL AS IsLocked\n"
    "    FROM DbSection s\n"
    "    LEFT JOIN DbLockedItem l ON l.EntityUrn = 'Urn:Section:Guid:'||s.Id\n"
    "    WHERE s.Id IN (\n"
    "        SELECT DISTINCT(s.Id) FROM DbSection s\n"
    "        JOIN DbChannel c ON c.SectionId=s.Id";
constexpr std::string_view searchPlaylistCondition = "    WHERE s.PlaylistId=:playlistId";
constexpr std::string_view searchNameCondition = " s.Name LIKE :name";
constexpr std::string_view searchTypeCondition = "    AND c.ChannelType=:channelType";
// Closes the subquery opened in searchSql.
constexpr std::string_view searchEnd = "\n)"
                                       "    ORDER BY s.[Order] ASC";

// A row with an existing Id is skipped silently, so re-importing the same sections leaves the
// stored ones unchanged.
constexpr std::string_view insertSql = "INSERT OR IGNORE INTO DbSection(Id,Name,[Order],PlaylistId)\n"
                                       "VALUES (?,?,?,?)";

} // namespace

SectionDao SectionDao::fromRow(const platform::sql::Row& row) {
    SectionDao section;
    section.id = row.get<Uuid>("id");
    section.name = row.get<std::string>("name");
    // In SQL this column is written [Order], since ORDER is a keyword.
    section.order = row.get<std::int64_t>("order");
    section.playlistId = row.get<Uuid>("playlistId");
    return section;
}

platform::sql::Columns SectionDao::databaseColumns() const {
    return {{"id", id}, {"name", name}, {"order", order}, {"playlistId", playlistId}};
}

std::int64_t SectionDao::channelCount(platform::sql::Database& database, const Uuid& sectionId,
                                      std::optional<ChannelType> type) {
    platform::sql::Arguments arguments;
    arguments.set("sectionId", sectionId);
    std::string sql(countSql);
    if (type) {
        arguments.set("type", *type);
        sql += countTypeCondition;
    }
    // A missing result from fetchInt becomes 0.
    return database.fetchInt(sql, arguments).value_or(0);
}

std::vector<SectionDao> SectionDao::byPlaylistAndType(platform::sql::Database& database,
                                                      const Uuid& playlistId,
                                                      std::optional<ChannelType> type) {
    platform::sql::Arguments arguments;
    arguments.set("playlistId", playlistId);
    std::string sql(byPlaylistSql);
    if (type) {
        arguments.set("type", *type);
        sql += byPlaylistTypeCondition;
    }
    sql += byPlaylistEnd;
    return LockedRows::fetchAll<SectionDao>(database, sql, arguments);
}

std::vector<SectionDao> SectionDao::search(platform::sql::Database& database, std::string_view name,
                                           std::optional<ChannelType> type, std::optional<Uuid> playlistId) {
    // The text is data: bound, never part of the SQL.
    auto pattern = "%" + std::string(name) + "%";
    // SQLite refuses a longer LIKE pattern; no name holds such a text.
    if (pattern.size() > database.likePatternLengthLimit())
        return {};
    platform::sql::Arguments arguments;
    // For the name "news", the bound pattern is "%news%", six characters, which is what the limit
    // above checks.
    arguments.set("name", std::move(pattern));
    std::string sql(searchSql);
    if (playlistId) {
        arguments.set("playlistId", *playlistId);
        sql += searchPlaylistCondition;
    }
    // The name condition joins with AND after the playlist's WHERE, and otherwise opens the WHERE
    // itself. With a playlist, the text reads "... WHERE s.PlaylistId=:playlistId    AND s.Name
    // LIKE :name".
    sql += playlistId ? "    AND" : "    WHERE";
    sql += searchNameCondition;
    if (type) {
        arguments.set("channelType", *type);
        sql += searchTypeCondition;
    }
    sql += searchEnd;
    return LockedRows::fetchAll<SectionDao>(database, sql, arguments);
}

void SectionDao::insertBatch(platform::sql::Database& database, const std::vector<SectionDao>& sections) {
    TVKDB::insertBatch(database, insertSql, sections,
                       [](platform::sql::Statement& statement, const SectionDao& s) {
                           // Binds in the column order of insertSql: Id, Name, Order, PlaylistId.
                           statement.bind(s.id, s.name, s.order, s.playlistId);
                       });
}

} // namespace TVKDB
