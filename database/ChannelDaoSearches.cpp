// The queries across sections and playlists: search, favourites, recents and episodes.
#include "database/ChannelDao.hpp"
#include "database/LockedRows.hpp"
#include "platform/sql/Arguments.hpp"
#include "platform/sql/Value.hpp"

#include <string>
#include <utility>

namespace TVKDB {

namespace {

// Every query here joins DbLockedItem on the text 'Urn:Channel:Guid:' followed by the channel's
// Id, and the LEFT JOIN keeps a channel with no locked row, giving it IsLocked 0 instead of
// dropping it.
constexpr std::string_view searchSql = "SELECT c.*, l.Id IS NOT NULL AS IsLocked\n"
                                       "FROM DbChannel c\n"
                                       "JOIN DbSection s ON s.Id=c.SectionId\n"
                                       "JOIN DbPlaylist p ON s.PlaylistId=p.Id\n"
                                       "LEFT JOIN DbLockedItem l ON l.EntityUrn = 'Urn:Channel:Guid:'||c.Id";
// GROUP BY Name keeps one row per distinct name; with no aggregate in the select, SQLite picks
// which channel of that name answers.
constexpr std::string_view searchEnd = "\nGROUP BY c.[Name]\nORDER BY s.[Order], c.[Order] ASC";

// The inner joins to DbSection and DbPlaylist mean a favourite whose section or playlist row is
// gone is not listed.
constexpr std::string_view favouritesSql =
    "SELECT c.*, l.Id IS NOT NULL AS IsLocked\n"
    "FROM DbChannel c\n"
    "JOIN DbSection s ON s.Id=c.SectionId\n"
    "JOIN DbPlaylist p ON s.PlaylistId=p.Id\n"
    "LEFT JOIN DbLockedItem l ON l.EntityUrn = 'Urn:Channel:Guid:'||c.Id\n"
    "WHERE c.IsFavourite=1";
// Unlike the search, favourites order by the channel's Order alone, so channels from different
// sections interleave.
constexpr std::string_view favouritesEnd = "\nGROUP BY c.[Name]\nORDER BY c.[Order]";

// MAX() makes SQLite answer each name's row of its newest recent, and orders the names by that date; a
// bare r.LastModifiedDate would come from any row of the group.
constexpr std::string_view recentsSql = "SELECT c.*, l.Id IS NOT NULL AS IsLocked,\n"
                                        "MAX(r.[LastModifiedDate]) AS LastPlayedDate\n"
                                        "FROM DbRecent r\n"
                                        "JOIN DbChannel c ON r.EntityUrn = 'Urn:Channel:Guid:'||c.Id\n"
                                        "LEFT JOIN DbLockedItem l ON l.EntityUrn = 'Urn:Channel:Guid:'||c.Id";
// The ten-row limit applies after grouping, so it counts distinct names, not recent entries.
constexpr std::string_view recentsEnd = "\nGROUP BY c.Name\nORDER BY LastPlayedDate DESC\nLIMIT 10";

// The unnumbered-first order comes from SQLite sorting NULL below every number in ascending order.
constexpr std::string_view episodesSql =
    "SELECT c.*, l.Id IS NOT NULL AS IsLocked\n"
    "FROM DbChannel c\n"
    "LEFT JOIN DbLockedItem l ON l.EntityUrn = 'Urn:Channel:Guid:'||c.Id\n"
    "WHERE c.ChannelType = ?\n"
    "AND c.Name = ?\n"
    "ORDER BY c.SeasonNumber, c.EpisodeNumber ASC";

// A name pattern is data: the text goes between two "%" into a bound argument, never into the SQL.
std::string containing(std::string_view text) {
    // For example "news" becomes "%news%"; an empty text gives "%%", which matches every name.
    return "%" + std::string(text) + "%";
}

// SQLite refuses a longer pattern ("LIKE or GLOB pattern too complex"); no name holds such a text.
bool beyondLikeLimit(const platform::sql::Database& database, const std::string& pattern) {
    // The size counts the bytes of the UTF-8 text, including both added "%".
    return pattern.size() > database.likePatternLengthLimit();
}

// Appends one condition: "\nWHERE" for the first, "\nAND" for every later one.
class Conditions {
public:
    // Holds a reference to the SQL text, so it must not outlive the string it appends to.
    explicit Conditions(std::string& sql)
        : m_sql(sql) {}
    void add(std::string_view condition) {
        // m_any switches the joiner after the first add; text appended to the SQL directly does
        // not count as a condition.
        m_sql += m_any ? "\nAND" : "\nWHERE";
        m_sql += condition;
        m_any = true;
    }

private:
    std::string& m_sql;
    bool m_any = false;
};

} // namespace

namespace {

// The search's text and arguments; none when the pattern is beyond SQLite's limit (no row can match).
std::optional<std::pair<std::string, platform::sql::Arguments>>
searchQuery(const platform::sql::Database& database, std::string_view name, std::optional<ChannelType> type,
            std::optional<Uuid> sectionId, const std::optional<std::vector<Uuid>>& playlistIds) {
    auto pattern = containing(name);
    // The limit is checked before anything is bound, so an over-long name ends the search with no
    // query at all.
    if (beyondLikeLimit(database, pattern))
        return std::nullopt;
    platform::sql::Arguments arguments;
    arguments.set("name", std::move(pattern));
    std::string sql(searchSql);
    Conditions conditions(sql);
    if (sectionId) {
        arguments.set("sectionId", *sectionId);
        // Each condition begins with a space because add writes the keyword with no trailing
        // space.
        conditions.add(" s.Id=:sectionId");
    }
    // An empty list adds no condition, so it searches every playlist rather than none.
    if (playlistIds && !playlistIds->empty()) {
        // One bound value per id: "IN (:playlistIds)" expands to one placeholder each.
        std::vector<platform::sql::Value> ids(playlistIds->begin(), playlistIds->end());
        arguments.setList("playlistIds", std::move(ids));
        conditions.add(" p.Id IN (:playlistIds)");
    }
    // The name condition always goes through Conditions, so a WHERE exists by now and the type
    // condition below can start with a plain AND.
    conditions.add(" c.Name LIKE :name");
    if (type) {
        arguments.set("channelType", *type);
        sql += "\nAND c.ChannelType=:channelType";
    }
    sql += searchEnd;
    return std::pair{std::move(sql), std::move(arguments)};
}

} // namespace

std::vector<ChannelDao> ChannelDao::search(platform::sql::Database& database, std::string_view name,
                                           std::optional<ChannelType> type, std::optional<Uuid> sectionId,
                                           const std::optional<std::vector<Uuid>>& playlistIds) {
    const auto query = searchQuery(database, name, type, sectionId, playlistIds);
    // A pattern over the limit returns an empty list without running a query.
    if (!query)
        return {};
    return LockedRows::fetchAll<ChannelDao>(database, query->first, query->second);
}

void ChannelDao::searchInChunks(platform::sql::Database& database, std::string_view name,
                                std::optional<ChannelType> type, std::optional<Uuid> sectionId,
                                const std::optional<std::vector<Uuid>>& playlistIds, std::size_t chunkSize,
                                const std::function<void(std::vector<ChannelDao>)>& chunk) {
    const auto query = searchQuery(database, name, type, sectionId, playlistIds);
    // With an over-long pattern, chunk is called zero times.
    if (query)
        LockedRows::forEachChunk<ChannelDao>(database, query->first, query->second, chunkSize, chunk);
}

std::vector<ChannelDao> ChannelDao::favourites(platform::sql::Database& database,
                                               const std::optional<std::string>& filter,
                                               std::optional<ChannelType> type) {
    platform::sql::Arguments arguments;
    std::string sql(favouritesSql);
    // The favourites SQL already has its WHERE, so each condition here is appended with AND
    // directly instead of through Conditions.
    if (type) {
        arguments.set("channelType", *type);
        sql += "\nAND c.ChannelType = :channelType";
    }
    if (filter && !filter->empty()) {
        auto pattern = containing(*filter);
        // The type condition may already be appended, but returning here discards that SQL with no
        // query run.
        if (beyondLikeLimit(database, pattern))
            return {};
        arguments.set("filter", std::move(pattern));
        sql += "\nAND c.Name LIKE :filter";
    }
    sql += favouritesEnd;
    return LockedRows::fetchAll<ChannelDao>(database, sql, arguments);
}

std::vector<ChannelDao> ChannelDao::recents(platform::sql::Database& database,
                                            const std::optional<std::string>& filter,
                                            std::optional<ChannelType> type) {
    platform::sql::Arguments arguments;
    std::string sql(recentsSql);
    // The recents SQL ends at its joins, so the first condition added here opens the WHERE.
    Conditions conditions(sql);
    if (type) {
        arguments.set("channelType", *type);
        conditions.add(" c.ChannelType = :channelType");
    }
    if (filter && !filter->empty()) {
        auto pattern = containing(*filter);
        if (beyondLikeLimit(database, pattern))
            return {};
        arguments.set("filter", std::move(pattern));
        conditions.add(" c.Name LIKE :filter");
    }
    sql += recentsEnd;
    return LockedRows::fetchAll<ChannelDao>(database, sql, arguments);
}

std::vector<ChannelDao> ChannelDao::episodes(platform::sql::Database& database, std::string_view seriesName) {
    // Both arguments are positional and fill the two "?" in order: type first, then name.
    return LockedRows::fetchAll<ChannelDao>(database, episodesSql, {ChannelType::tvSerie, seriesName});
}

} // namespace TVKDB
