/*
 * Maps DbPlaylist rows to PlaylistDao and back by column name. It also runs fixed SQL texts for
 * the listing with lock state, the channel count and the cascading delete. Every query goes
 * through the Database the caller passes. The lock listing hands its SQL to LockedRows, which
 * reads the IsLocked column that the join computes.
 */
#include "database/PlaylistDao.hpp"

#include "database/LockedRows.hpp"
#include "platform/sql/Arguments.hpp"

namespace TVKDB {

namespace {

// A playlist counts as locked when a DbLockedItem row holds its reference, built as the prefix
// followed by the stored Id. With no match, the LEFT JOIN gives a NULL l.Id and IsLocked 0.
constexpr std::string_view allWithLockSql =
    "SELECT p.*, l.Id IS NOT NULL AS IsLocked\n"
    "FROM DbPlaylist p\n"
    "LEFT JOIN DbLockedItem l ON l.EntityUrn = 'Urn:Playlist:Guid:'||p.Id";

// The inner joins drop sections without channels, but COUNT(*) still gives one row, so an Id with
// no sections counts 0 rather than no value.
constexpr std::string_view channelCountSql = "SELECT COUNT(*) FROM DbPlaylist p\n"
                                             "JOIN DbSection s on s.PlaylistId=p.Id\n"
                                             "JOIN DbChannel c on c.SectionId=s.Id\n"
                                             "WHERE p.Id = ?";

// Channels carry no playlist Id, so they are matched through their section's PlaylistId.
constexpr std::string_view deleteChannelsSql = "DELETE FROM DbChannel AS c\n"
                                               "WHERE EXISTS (\n"
                                               "    SELECT s.Id FROM DbSection AS s\n"
                                               "    WHERE s.Id=c.SectionId\n"
                                               "    AND s.PlaylistId=:playlistId\n"
                                               ")";
constexpr std::string_view deleteSectionsSql = "DELETE FROM DbSection WHERE PlaylistId=:playlistId";
constexpr std::string_view deletePlaylistSql = "DELETE FROM DbPlaylist WHERE Id=:playlistId";

} // namespace

PlaylistDao PlaylistDao::fromRow(const platform::sql::Row& row) {
    PlaylistDao playlist;
    playlist.id = row.get<Uuid>("id");
    playlist.name = row.get<std::string>("name");
    playlist.ticketId = row.getOptional<std::string>("ticketId");
    playlist.m3uUrl = row.getOptional<std::string>("m3uUrl");
    playlist.lastRetrieveDate = row.getOptional<Date>("lastRetrieveDate");
    playlist.playlistProcessingState = row.get<PlaylistProcesingState>("playlistProcessingState");
    playlist.updateFrequency = row.getOptional<PlaylistUpdateFrequency>("updateFrequency");
    playlist.localPath = row.getOptional<std::string>("localPath");
    return playlist;
}

platform::sql::Columns PlaylistDao::databaseColumns() const {
    return {{"id", id},
            {"name", name},
            {"ticketId", ticketId},
            {"m3uUrl", m3uUrl},
            {"lastRetrieveDate", lastRetrieveDate},
            {"playlistProcessingState", playlistProcessingState},
            {"updateFrequency", updateFrequency},
            {"localPath", localPath}};
}

std::vector<PlaylistDao> PlaylistDao::allWithLock(platform::sql::Database& database) {
    return LockedRows::fetchAll<PlaylistDao>(database, allWithLockSql);
}

std::optional<std::int64_t> PlaylistDao::channelCount(platform::sql::Database& database,
                                                      const Uuid& playlistId) {
    return database.fetchInt(channelCountSql, {playlistId});
}

void PlaylistDao::deleteCascade(platform::sql::Database& database, const Uuid& playlistId) {
    // One set of named arguments serves all three statements, and each of them uses :playlistId.
    const auto arguments = platform::sql::Arguments::named({{"playlistId", playlistId}});
    database.execute(deleteChannelsSql, arguments);
    database.execute(deleteSectionsSql, arguments);
    database.execute(deletePlaylistSql, arguments);
}

} // namespace TVKDB
