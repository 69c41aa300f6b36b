#pragma once

#include "database/ChannelType.hpp"
#include "database/NotCoded.hpp"
#include "database/Uuid.hpp"
#include "platform/sql/Database.hpp"
#include "platform/sql/Record.hpp"
#include "platform/sql/Row.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TVKDB {

// A row of DbChannel: a live channel, a film or one episode of a series. The queries run on the connection
// of the caller's read or write and pass SQL and decoding errors on unchanged (no partial lists). Every
// listing reads the lock state from the channel's DbLockedItem row, so isLocked always has a value there.
//
// Queries are split by what they hold: ChannelDao.cpp (record, batch insert), ChannelDaoListings.cpp
// (a section's channels), ChannelDaoSearches.cpp (search, favourites, recents, episodes).
struct ChannelDao {
    static constexpr std::string_view databaseTableName = "DbChannel";

    Uuid id;
    // The guide key: "ext" when the playlist gives none, "avi" for films and series episodes.
    std::string indexableName;
    std::int64_t order = 0;
    std::optional<std::int64_t> seasonNumber;
    std::optional<std::int64_t> episodeNumber;
    std::string url;
    std::optional<std::string> posterUrl;
    std::optional<std::string> logoUrl;
    // For a series episode, the series' name, shared by all its episodes.
    std::string name;
    std::string nameRaw;
    bool isFavourite = false;
    Uuid sectionId;
    ChannelType channelType = ChannelType::live;
    bool isNew = false;
    // Never stored; filled by the listings.
    NotCoded<bool> isLocked{};

    // A plain row leaves isLocked without a value.
    static ChannelDao fromRow(const platform::sql::Row& row);
    platform::sql::Columns databaseColumns() const;

    // The channels of that type in the section, in ascending Order; films and series without those whose
    // IndexableName is "ext" (any letter case). At most limit rows when limit >= 1, all otherwise.
    static std::vector<ChannelDao> bySectionAndType(platform::sql::Database& database, const Uuid& sectionId,
                                                    ChannelType type, std::int64_t limit = 0);
    // Every channel, of any type, of the section holding the channel with that id, provided that channel
    // has the given type (the type picks the section, it filters nothing); the channel itself included.
    // Same "ext" rule, order and limit as bySectionAndType.
    static std::vector<ChannelDao> sameSection(platform::sql::Database& database, const Uuid& channelId,
                                               ChannelType type, std::int64_t limit = 0);
    // The series of a section: one row per distinct series name among its tvSerie entries, ordered by the
    // section's Order and then the entry's Order.
    static std::vector<ChannelDao> bySectionOrdered(platform::sql::Database& database, const Uuid& sectionId);

    // One channel per distinct name among those whose name contains the text, within the section, the
    // playlists (when the list is not empty) and the type when given; ordered by section Order, then
    // channel Order. The text is bound between two "%": "%" and "_" in it act as LIKE wildcards. A text
    // longer than SQLite's LIKE pattern limit finds nothing, here and in the favourites and recents.
    static std::vector<ChannelDao> search(platform::sql::Database& database, std::string_view name,
                                          std::optional<ChannelType> type = std::nullopt,
                                          std::optional<Uuid> sectionId = std::nullopt,
                                          const std::optional<std::vector<Uuid>>& playlistIds = std::nullopt);
    // The same rows handed to `chunk` in order, up to `chunkSize` at a time, while the query runs.
    static void searchInChunks(platform::sql::Database& database, std::string_view name,
                               std::optional<ChannelType> type, std::optional<Uuid> sectionId,
                               const std::optional<std::vector<Uuid>>& playlistIds, std::size_t chunkSize,
                               const std::function<void(std::vector<ChannelDao>)>& chunk);
    // One channel per distinct name among the favourites, of the type and containing the filter when
    // given (an empty filter counts as none); ordered by Order.
    static std::vector<ChannelDao> favourites(platform::sql::Database& database,
                                              const std::optional<std::string>& filter = std::nullopt,
                                              std::optional<ChannelType> type = std::nullopt);
    // The ten most recently played channels (newest recent entry first), one per distinct name (the
    // channel of that name's newest recent entry), of the type and containing the filter when given. Entries
    // whose channel is gone give no row.
    static std::vector<ChannelDao> recents(platform::sql::Database& database,
                                           const std::optional<std::string>& filter = std::nullopt,
                                           std::optional<ChannelType> type = std::nullopt);
    // Every tvSerie channel named exactly so, in all playlists, by season and then episode number
    // (unnumbered first).
    static std::vector<ChannelDao> episodes(platform::sql::Database& database, std::string_view seriesName);

    // Stores the channels of a parsed playlist with INSERT OR IGNORE, one prepared statement for all rows.
    // Skipped silently: an existing Id, a Url already in the section, and a channel whose Name, NameRaw,
    // IndexableName and Url equal a stored one's. Other row errors are thrown together as BatchInsertError
    // after the last row.
    static void insertBatch(platform::sql::Database& database, const std::vector<ChannelDao>& channels);

    friend bool operator==(const ChannelDao&, const ChannelDao&) = default;
};

} // namespace TVKDB
