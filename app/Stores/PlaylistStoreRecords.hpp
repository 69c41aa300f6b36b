#pragma once

#include "database/PlaylistDao.hpp"
#include "platform/sql/Database.hpp"

#include <cstdint>

// How the playlist store writes its playlist record: keyed by the record's own id only. The
// database's general save rule would update whichever stored row shares the name, share code or
// address, overwriting another playlist; here such a clash fails instead and touches nothing.
struct PlaylistStoreRecords {
    // Inserts the record, or updates the row with its id in every column. Throws
    // PlaylistStoreError (duplicateName, duplicateTicketId, duplicateAddress) when another
    // playlist holds one of those values, and the database's error otherwise.
    static void save(platform::sql::Database& database, const TVKDB::PlaylistDao& record);

    // Updates the row with the record's id in every column, never inserting one: a playlist deleted
    // while an operation works on it stays deleted. Throws PlaylistStoreError::notFound when there is
    // no such row, and the errors of save otherwise.
    static void update(platform::sql::Database& database, const TVKDB::PlaylistDao& record);

    // The same check alone.
    static void ensureNoClash(platform::sql::Database& database, const TVKDB::PlaylistDao& record);

    // Stores every playlist in a state of work under way (downloading, retrieving, parsing,
    // processing, reloading, saving) as error, changing nothing else; answers how many.
    static std::int64_t failUnfinished(platform::sql::Database& database);
};
