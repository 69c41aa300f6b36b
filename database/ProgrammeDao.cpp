/*
 * Maps DbProgramme rows to ProgrammeDao and back, and runs the guide queries, the deletion of
 * ended entries and the batch insert. The time queries compare StartDate and EndDate with a bound
 * Date, through positional or named arguments. channelsNeedingGuide assembles its SQL from pieces,
 * depending on whether a section is given. insertBatch hands a prepared statement and a bind
 * lambda to the shared batch helper.
 */
#include "database/ProgrammeDao.hpp"

#include "database/BatchInsert.hpp"
#include "database/LocalDay.hpp"
#include "platform/sql/Arguments.hpp"

#include <chrono>
#include <utility>

namespace TVKDB {

namespace {

// Both bounds use the same now. An entry from 20:00 to 21:00 is current from just after 20:00
// through 21:00 inclusive. At exactly 20:00, neither this query nor upcomingSql, whose start must
// be strictly after now, returns it.
constexpr std::string_view currentSql = "SELECT * FROM DbProgramme p\n"
                                        "WHERE p.IndexableName=? COLLATE NOCASE\n"
                                        "AND p.StartDate < ?\n"
                                        "AND p.EndDate >= ?\n"
                                        "LIMIT 1";

constexpr std::string_view upcomingSql = "SELECT * FROM DbProgramme p\n"
                                         "WHERE p.IndexableName=? COLLATE NOCASE\n"
                                         "AND p.StartDate > ?\n"
                                         "ORDER BY p.StartDate ASC";

// The day is half-open, so an entry starting at 23:30 the day before and running past midnight is
// not listed, while one starting at 00:00 is.
constexpr std::string_view byDaySql = "SELECT * FROM DbProgramme p\n"
                                      "WHERE p.IndexableName=:name COLLATE NOCASE\n"
                                      "AND p.StartDate >= :startDate\n"
                                      "AND p.StartDate < :endDate\n"
                                      "ORDER BY p.StartDate ASC";

// Pieces joined with nothing between them: the leading blanks separate them.
constexpr std::string_view needingGuideSelect = "    SELECT DISTINCT c.IndexableName FROM DbChannel c";
constexpr std::string_view needingGuideSectionJoin = "    JOIN DbSection s ON s.Id = c.SectionId";
// With no programme for a name, the LEFT JOIN gives a NULL StartDate, which keeps the channel, and
// DISTINCT collapses the one row per matching entry. A name whose entries all start after the date
// is left out.
constexpr std::string_view needingGuideConditions =
    "    LEFT JOIN DbProgramme p ON p.IndexableName = c.IndexableName\n"
    "    WHERE c.IndexableName <> 'ext' COLLATE NOCASE\n"
    "    AND c.IndexableName <> 'avi' COLLATE NOCASE\n"
    "    AND (p.StartDate <= :date OR p.StartDate IS NULL)";
constexpr std::string_view needingGuideSectionCondition = "    AND s.Id = :sectionId";

// An entry ending exactly at the date stays.
constexpr std::string_view deleteEndedSql = "DELETE FROM DbProgramme WHERE EndDate < :date";

// The column order here is the order of the nine binds in insertBatch.
constexpr std::string_view insertSql =
    "INSERT OR IGNORE INTO DbProgramme "
    "(Id,IndexableName,Title,Summary,Subtitle,Language,StartDate,EndDate,IsFavourite)\n"
    "VALUES (?,?,?,?,?,?,?,?,?)";

} // namespace

// Members are initialised in their declaration order, not in this parameter order, where the three
// optional texts come last.
ProgrammeDao::ProgrammeDao(Uuid id, std::string indexableName, std::string title, Date startDate,
                           Date endDate, bool isFavourite, std::optional<std::string> summary,
                           std::optional<std::string> subtitle, std::optional<std::string> language)
    : id(id)
    , indexableName(std::move(indexableName))
    , title(std::move(title))
    , summary(std::move(summary))
    , subtitle(std::move(subtitle))
    , language(std::move(language))
    , startDate(startDate)
    , endDate(endDate)
    , isFavourite(isFavourite) {}

ProgrammeDao ProgrammeDao::fromRow(const platform::sql::Row& row) {
    return ProgrammeDao(row.get<Uuid>("id"), row.get<std::string>("indexableName"),
                        row.get<std::string>("title"), row.get<Date>("startDate"), row.get<Date>("endDate"),
                        row.get<bool>("isFavourite"), row.getOptional<std::string>("summary"),
                        row.getOptional<std::string>("subtitle"), row.getOptional<std::string>("language"));
}

platform::sql::Columns ProgrammeDao::databaseColumns() const {
    return {{"id", id},
            {"indexableName", indexableName},
            {"title", title},
            {"summary", summary},
            {"subtitle", subtitle},
            {"language", language},
            {"startDate", startDate},
            {"endDate", endDate},
            {"isFavourite", isFavourite}};
}

Date ProgrammeDao::currentDate() {
    // Truncated to Date's duration so that it compares with stored dates at the same precision.
    return std::chrono::time_point_cast<Date::duration>(std::chrono::system_clock::now());
}

std::optional<ProgrammeDao> ProgrammeDao::current(std::string_view indexableName,
                                                  platform::sql::Database& database, Date now) {
    // With positional placeholders, now is bound twice, once for each comparison.
    return database.fetchOne<ProgrammeDao>(currentSql, {indexableName, now, now});
}

std::optional<ProgrammeDao> ProgrammeDao::upcoming(std::string_view indexableName,
                                                   platform::sql::Database& database, Date now) {
    return database.fetchOne<ProgrammeDao>(upcomingSql, {indexableName, now});
}

std::vector<ProgrammeDao> ProgrammeDao::byChannelAndDay(std::string_view indexableName,
                                                        platform::sql::Database& database, Date now) {
    auto arguments = platform::sql::Arguments::named({{"name", indexableName},
                                                      {"startDate", LocalDay::startOfDay(now)},
                                                      {"endDate", LocalDay::startOfNextDay(now)}});
    return database.fetchAll<ProgrammeDao>(byDaySql, arguments);
}

std::vector<std::string> ProgrammeDao::channelsNeedingGuide(Date date, platform::sql::Database& database,
                                                            std::optional<Uuid> sectionId) {
    platform::sql::Arguments arguments;
    arguments.set("date", date);
    std::string sql(needingGuideSelect);
    // The section join has to come before the LEFT JOIN and the WHERE in the conditions. The
    // section condition has to come after them, since it starts with AND.
    if (sectionId)
        sql += needingGuideSectionJoin;
    sql += needingGuideConditions;
    if (sectionId) {
        // Lower case, as every Id is stored: the comparison is exact.
        arguments.set("sectionId", *sectionId);
        sql += needingGuideSectionCondition;
    }
    return database.fetchAll<std::string>(sql, arguments);
}

void ProgrammeDao::deleteEnded(Date date, platform::sql::Database& database) {
    database.execute(deleteEndedSql, platform::sql::Arguments::named({{"date", date}}));
}

void ProgrammeDao::insertBatch(const std::vector<ProgrammeDao>& programmes,
                               platform::sql::Database& database) {
    TVKDB::insertBatch(database, insertSql, programmes,
                       [](platform::sql::Statement& statement, const ProgrammeDao& p) {
                           statement.bind(p.id, p.indexableName, p.title, p.summary, p.subtitle, p.language,
                                          p.startDate, p.endDate, p.isFavourite);
                       });
}

} // namespace TVKDB
