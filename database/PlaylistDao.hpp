#pragma once

#include "database/Date.hpp"
#include "database/DateTicks.hpp"
#include "database/NotCoded.hpp"
#include "database/PlaylistProcesingState.hpp"
#include "database/PlaylistUpdateFrequency.hpp"
#include "database/Uuid.hpp"
#include "platform/sql/Database.hpp"
#include "platform/sql/Record.hpp"
#include "platform/sql/Row.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TVKDB {

// A row of DbPlaylist: one playlist the user added by address, panel login or share code. Name, TicketId
// and M3UUrl are each unique, so saving a playlist that repeats one of them updates the stored row.
// The queries run on the connection of the caller's read or write and pass its errors on unchanged.
struct PlaylistDao {
    static constexpr std::string_view databaseTableName = "DbPlaylist";

    Uuid id;
    std::string name;
    std::optional<std::string> ticketId;
    std::optional<std::string> m3uUrl;
    std::optional<Date> lastRetrieveDate;
    PlaylistProcesingState playlistProcessingState = PlaylistProcesingState::none;
    std::optional<PlaylistUpdateFrequency> updateFrequency;
    std::optional<std::string> localPath;
    // Never stored; filled only by allWithLock.
    NotCoded<bool> isLocked{};

    // A plain row leaves isLocked without a value.
    static PlaylistDao fromRow(const platform::sql::Row& row);
    platform::sql::Columns databaseColumns() const;

    // Every playlist with isLocked set from its lock row, in the database's order (no ORDER BY).
    static std::vector<PlaylistDao> allWithLock(platform::sql::Database& database);
    // The number of channels in all sections of the playlist (0 for an unknown Id); no value only when
    // the count gives no row.
    static std::optional<std::int64_t> channelCount(platform::sql::Database& database,
                                                    const Uuid& playlistId);
    // Deletes the playlist's channels, then its sections, then the playlist (foreign keys without an
    // ON DELETE action need this order). Lock, recent and programme rows stay. Run it inside a write, so
    // that a failure part-way rolls the earlier deletes back.
    static void deleteCascade(platform::sql::Database& database, const Uuid& playlistId);

    friend bool operator==(const PlaylistDao&, const PlaylistDao&) = default;
};

} // namespace TVKDB
