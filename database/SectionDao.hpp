#pragma once

#include "database/ChannelType.hpp"
#include "database/NotCoded.hpp"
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

// A row of DbSection: one group of a playlist, holding channels. The queries run on the connection of the
// caller's read or write and pass its errors on unchanged.
struct SectionDao {
    static constexpr std::string_view databaseTableName = "DbSection";

    Uuid id;
    std::string name;
    std::int64_t order = 0;
    Uuid playlistId;
    // Never stored; filled by the listing and the search.
    NotCoded<bool> isLocked{};

    // A plain row leaves isLocked without a value.
    static SectionDao fromRow(const platform::sql::Row& row);
    platform::sql::Columns databaseColumns() const;

    // The number of channels in the section (of that type when given); 0 when the database gives none.
    static std::int64_t channelCount(platform::sql::Database& database, const Uuid& sectionId,
                                     std::optional<ChannelType> type = std::nullopt);
    // The playlist's sections that hold at least one channel (of that type when given), with their lock
    // state, in ascending Order.
    static std::vector<SectionDao> byPlaylistAndType(platform::sql::Database& database,
                                                     const Uuid& playlistId,
                                                     std::optional<ChannelType> type = std::nullopt);
    // The sections whose name contains the text and that hold at least one channel (of that type when
    // given), within the playlist when given, with their lock state, in ascending Order. The text is bound
    // between two "%": a "%" or "_" in it acts as a LIKE wildcard; an empty text matches every name.
    static std::vector<SectionDao> search(platform::sql::Database& database, std::string_view name,
                                          std::optional<ChannelType> type = std::nullopt,
                                          std::optional<Uuid> playlistId = std::nullopt);
    // Stores the sections of a parsed playlist with INSERT OR IGNORE (an existing Id is skipped), one
    // prepared statement for all rows; other row errors are thrown together as BatchInsertError after the
    // last row.
    static void insertBatch(platform::sql::Database& database, const std::vector<SectionDao>& sections);

    friend bool operator==(const SectionDao&, const SectionDao&) = default;
};

} // namespace TVKDB
