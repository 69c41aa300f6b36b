/*
 * Writes playlist rows keyed strictly by their id. Both save and update first run ensureNoClash,
 * which looks for another row sharing the name, share code or address and throws the matching
 * PlaylistStoreError before anything is written. save then upserts on Id. update first demands
 * that the row exists, so it never recreates a deleted playlist. failUnfinished rewrites every
 * in-progress processing state to error in one statement and answers the database's change count.
 */
#include "app/Stores/PlaylistStoreRecords.hpp"

#include "app/Stores/PlaylistStoreError.hpp"
#include "platform/sql/Arguments.hpp"

namespace {

// "Id <> :id" leaves the record's own row out, so saving a playlist with unchanged values is no
// clash. LIMIT 1 means only one clashing row is examined, even when different rows clash on
// different columns.
constexpr const char* clashSql = "SELECT Name, TicketId, M3UUrl FROM DbPlaylist\n"
                                 "WHERE Id <> :id\n"
                                 "AND (Name = :name OR TicketId = :ticketId OR M3UUrl = :m3uUrl)\n"
                                 "LIMIT 1";

// The upsert resolves only a conflict on Id, and then overwrites every listed column from the
// record, not just the changed ones.
constexpr const char* saveSql =
    "INSERT INTO DbPlaylist\n"
    "  (Id,Name,TicketId,M3UUrl,LastRetrieveDate,PlaylistProcessingState,UpdateFrequency,LocalPath)\n"
    "VALUES (:id,:name,:ticketId,:m3uUrl,:lastRetrieveDate,:state,:updateFrequency,:localPath)\n"
    "ON CONFLICT(Id) DO UPDATE SET\n"
    "  Name=excluded.Name, TicketId=excluded.TicketId, M3UUrl=excluded.M3UUrl,\n"
    "  LastRetrieveDate=excluded.LastRetrieveDate,\n"
    "  PlaylistProcessingState=excluded.PlaylistProcessingState,\n"
    "  UpdateFrequency=excluded.UpdateFrequency, LocalPath=excluded.LocalPath";

constexpr const char* existsSql = "SELECT 1 FROM DbPlaylist WHERE Id = :id";

constexpr const char* updateSql =
    "UPDATE DbPlaylist SET\n"
    "  Name=:name, TicketId=:ticketId, M3UUrl=:m3uUrl, LastRetrieveDate=:lastRetrieveDate,\n"
    "  PlaylistProcessingState=:state, UpdateFrequency=:updateFrequency, LocalPath=:localPath\n"
    "WHERE Id = :id";

// Sets nothing but the state column, so the rows keep their names, addresses, dates and local
// paths.
constexpr const char* failUnfinishedSql = "UPDATE DbPlaylist SET PlaylistProcessingState = :error\n"
                                          "WHERE PlaylistProcessingState IN (:working)";

platform::sql::Arguments columnsOf(const TVKDB::PlaylistDao& record) {
    return platform::sql::Arguments::named({
        {"id", record.id},
        {"name", record.name},
        {"ticketId", record.ticketId},
        {"m3uUrl", record.m3uUrl},
        {"lastRetrieveDate", record.lastRetrieveDate},
        {"state", record.playlistProcessingState},
        {"updateFrequency", record.updateFrequency},
        {"localPath", record.localPath},
    });
}

} // namespace

void PlaylistStoreRecords::ensureNoClash(platform::sql::Database& database,
                                         const TVKDB::PlaylistDao& record) {
    const auto clash = database.fetchOne(clashSql, platform::sql::Arguments::named({
                                                       {"id", record.id},
                                                       {"name", record.name},
                                                       {"ticketId", record.ticketId},
                                                       {"m3uUrl", record.m3uUrl},
                                                   }));
    if (!clash) {
        return;
    }
    // The checks follow a fixed precedence: name before share code before address. For example, a
    // row sharing both the name and the address reports duplicateName.
    if (clash->get<std::string>("Name") == record.name) {
        throw PlaylistStoreError::duplicateName();
    }
    // The record's share code is optional, and without one no share-code clash is reported. SQL's
    // "TicketId = NULL" is never true either, so the query cannot match a row on an absent code.
    if (record.ticketId && clash->getOptional<std::string>("TicketId") == record.ticketId) {
        throw PlaylistStoreError::duplicateTicketId();
    }
    // By elimination: the row matched the query but neither by name nor by share code, so it
    // matched on M3UUrl.
    throw PlaylistStoreError::duplicateAddress();
}

void PlaylistStoreRecords::save(platform::sql::Database& database, const TVKDB::PlaylistDao& record) {
    ensureNoClash(database, record);
    database.execute(saveSql, columnsOf(record));
}

void PlaylistStoreRecords::update(platform::sql::Database& database, const TVKDB::PlaylistDao& record) {
    // The existence check runs before the clash check, so a deleted playlist reports notFound even
    // when its values would now clash with another row.
    if (!database.fetchOne(existsSql, platform::sql::Arguments::named({{"id", record.id}}))) {
        throw PlaylistStoreError::notFound();
    }
    ensureNoClash(database, record);
    database.execute(updateSql, columnsOf(record));
}

std::int64_t PlaylistStoreRecords::failUnfinished(platform::sql::Database& database) {
    using State = TVKDB::PlaylistProcesingState;
    platform::sql::Arguments arguments;
    arguments.set("error", State::error);
    arguments.setList("working", {State::downloading, State::retrieving, State::parsing, State::processing,
                                  State::reloading, State::saving});
    database.execute(failUnfinishedSql, arguments);
    // Read right after the update, so it counts the rows this statement changed; 0 when no
    // playlist was in progress.
    return database.changesCount();
}
