#pragma once

#include "database/Date.hpp"
#include "database/DateTicks.hpp"
#include "database/Uuid.hpp"
#include "platform/sql/Database.hpp"
#include "platform/sql/Record.hpp"
#include "platform/sql/Row.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TVKDB {

// A row of DbProgramme: one guide entry, tied to channels by their indexable name (compared ignoring
// case in the reads). The operations run on the connection of the caller's read (queries) or write
// (deletion, insertion) and pass its errors on unchanged. The reads take "now" from the system clock
// unless given one.
struct ProgrammeDao {
    static constexpr std::string_view databaseTableName = "DbProgramme";

    Uuid id;
    std::string indexableName;
    std::string title;
    std::optional<std::string> summary;
    std::optional<std::string> subtitle;
    std::optional<std::string> language;
    Date startDate{};
    Date endDate{};
    bool isFavourite = false;

    ProgrammeDao() = default;
    ProgrammeDao(Uuid id, std::string indexableName, std::string title, Date startDate, Date endDate,
                 bool isFavourite, std::optional<std::string> summary, std::optional<std::string> subtitle,
                 std::optional<std::string> language);

    static ProgrammeDao fromRow(const platform::sql::Row& row);
    platform::sql::Columns databaseColumns() const;

    // The current time, as the reads use it.
    static Date currentDate();

    // The entry on air: started before now and ending at or after now; any one of overlapping entries.
    static std::optional<ProgrammeDao> current(std::string_view indexableName,
                                               platform::sql::Database& database, Date now = currentDate());
    // The entry with the earliest start after now.
    static std::optional<ProgrammeDao> upcoming(std::string_view indexableName,
                                                platform::sql::Database& database, Date now = currentDate());
    // The entries starting within now's local day (from its 00:00 to the next day's), earliest first.
    static std::vector<ProgrammeDao> byChannelAndDay(std::string_view indexableName,
                                                     platform::sql::Database& database,
                                                     Date now = currentDate());
    // Each distinct indexable name of the stored channels (of that section when given), other than "ext"
    // and "avi" in any letter case, that has no entry at all or an entry starting at or before the date.
    static std::vector<std::string> channelsNeedingGuide(Date date, platform::sql::Database& database,
                                                         std::optional<Uuid> sectionId = std::nullopt);
    // Deletes the entries that ended before the date.
    static void deleteEnded(Date date, platform::sql::Database& database);
    // Stores guide entries with INSERT OR IGNORE, one prepared statement for all rows: an entry that
    // repeats an Id, or the start or the end of an entry of the same indexable name, is skipped silently;
    // other row errors are thrown together as BatchInsertError after the last row.
    static void insertBatch(const std::vector<ProgrammeDao>& programmes, platform::sql::Database& database);

    friend bool operator==(const ProgrammeDao&, const ProgrammeDao&) = default;
};

} // namespace TVKDB
