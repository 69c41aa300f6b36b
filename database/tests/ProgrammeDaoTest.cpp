/*
 * Tests the programme guide store against a real test database. insertBatch writes rows and
 * silently skips duplicates and rows that clash with a stored entry. current and upcoming pick
 * entries around a given time, byChannelAndDay lists the entries starting within the local
 * calendar day, deleteEnded prunes old entries, and channelsNeedingGuide lists channel names that
 * need guide data. Channel names are matched without regard to letter case in every read, and
 * several tests check the SQL and query plan the test database recorded. Dates are built in UTC
 * with utc(), and rows come from programme() with a random id.
 */
#include "database/ProgrammeDao.hpp"

#include "database/BatchInsertError.hpp"
#include "database/ChannelDao.hpp"
#include "database/SectionDao.hpp"
#include "database/tests/QueryCatalogue.hpp"
#include "database/tests/QueryTestDatabase.hpp"
#include "database/tests/TimeZoneOverride.hpp"
#include "platform/sql/Record.hpp"

#include <algorithm>
#include <chrono>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>

namespace TVKDB::testing {
namespace {

using namespace std::chrono;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Builds a UTC instant at Date's precision; for example utc(2024, 5, 1, 10, 30) is 10:30 UTC on 1
// May 2024.
Date utc(int y, unsigned m, unsigned d, int h = 0, int mi = 0, int s = 0) {
    return time_point_cast<Date::duration>(sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{mi} +
                                           seconds{s});
}

// A plain entry: new random id, not a favourite, and the three optional fields empty.
ProgrammeDao programme(std::string name, std::string title, Date start, Date end) {
    return ProgrammeDao(Uuid::random(), std::move(name), std::move(title), start, end, false, std::nullopt,
                        std::nullopt, std::nullopt);
}

std::vector<std::string> titlesOf(const std::vector<ProgrammeDao>& programmes) {
    std::vector<std::string> titles;
    for (const auto& p : programmes)
        titles.push_back(p.title);
    return titles;
}

class ProgrammeDaoTest : public ::testing::Test {
protected:
    // Runs the whole batch inside one write.
    void insert(const std::vector<ProgrammeDao>& programmes) {
        database.write([&](platform::sql::Database& db) { ProgrammeDao::insertBatch(programmes, db); });
    }
    // Dereferences directly, because COUNT(*) always returns one row.
    std::int64_t programmeCount() {
        return database.read(
            [](platform::sql::Database& db) { return *db.fetchInt("SELECT COUNT(*) FROM DbProgramme"); });
    }

    QueryTestDatabase database;
};

// First shows that a fully filled entry comes back unchanged through current. A raw read then
// shows the id is stored as lowercase text, the start date as an integer, and the flag as 1.
TEST_F(ProgrammeDaoTest, InsertBatchStoresEveryFieldAndTheReadsGiveItBack) {
    ProgrammeDao full(Uuid::random(), "BBC1", "Panorama", utc(2024, 5, 1, 10), utc(2024, 5, 1, 11), true,
                      "An investigation", "Part 1", "en");
    insert({full});
    database.read([&](platform::sql::Database& db) {
        EXPECT_EQ(ProgrammeDao::current("BBC1", db, utc(2024, 5, 1, 10, 30)), full);
        auto row = db.fetchOne("SELECT Id, StartDate, EndDate, IsFavourite FROM DbProgramme");
        ASSERT_TRUE(row);
        EXPECT_EQ(row->get<std::string>("Id"), full.id.lowercaseString());
        // The expected integer is the product of fixed constants; an equal value shows the date is
        // stored numerically, not as text.
        EXPECT_EQ(row->get<std::int64_t>("StartDate"), (62135596800 + 1714557600) * 10000000);
        EXPECT_EQ(row->get<std::int64_t>("IsFavourite"), 1);
    });
    // Starts after full has ended, so upcoming at 11:00 returns it even though its name differs in
    // letter case from full's "BBC1".
    ProgrammeDao bare = programme("bbc1", "Bare", utc(2024, 5, 1, 12), utc(2024, 5, 1, 13));
    insert({bare});
    database.read([&](platform::sql::Database& db) {
        EXPECT_EQ(ProgrammeDao::upcoming("bbc1", db, utc(2024, 5, 1, 11)), bare);
    });
}

struct OnAir {
    const char* what;
    Date now;
    std::optional<std::string> current;
    std::optional<std::string> upcoming;
};
void PrintTo(const OnAir& value, std::ostream* out) {
    *out << value.what;
}

// Uses the fixture's insert helper with a per-case parameter.
class ProgrammeOnAirTest : public ProgrammeDaoTest, public ::testing::WithParamInterface<OnAir> {};

TEST_P(ProgrammeOnAirTest, CurrentAndUpcomingAtTheEdges) {
    // Stored out of order, under a name in other letter case than asked.
    insert({programme("BBC1", "Late", utc(2024, 5, 1, 12), utc(2024, 5, 1, 13)),
            programme("BBC1", "Morning", utc(2024, 5, 1, 10), utc(2024, 5, 1, 11)),
            programme("BBC1", "Noon", utc(2024, 5, 1, 11, 30), utc(2024, 5, 1, 12)),
            programme("ZDF", "Other channel", utc(2024, 5, 1, 9), utc(2024, 5, 1, 23))});
    const auto& c = GetParam();
    database.read([&](platform::sql::Database& db) {
        auto current = ProgrammeDao::current("bbc1", db, c.now);
        auto upcoming = ProgrammeDao::upcoming("bbc1", db, c.now);
        // Compares only titles, mapping a missing programme to an empty optional.
        EXPECT_EQ(current ? std::optional(current->title) : std::nullopt, c.current);
        EXPECT_EQ(upcoming ? std::optional(upcoming->title) : std::nullopt, c.upcoming);
    });
}

// Worked cases: at 11:10, Morning has ended at 11:00 and Noon only starts at 11:30, so nothing is
// current and Noon is upcoming. ZDF spans 09:00 to 23:00 but is never returned, because the asked
// name is bbc1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgrammeOnAirTest,
    ::testing::Values(OnAir{"BeforeEverything", utc(2024, 5, 1, 9, 59), std::nullopt, "Morning"},
                      // Started at now is neither current (start < now) nor upcoming (start > now).
                      OnAir{"AtTheStart", utc(2024, 5, 1, 10), std::nullopt, "Noon"},
                      OnAir{"Within", utc(2024, 5, 1, 10, 30), "Morning", "Noon"},
                      // Ending at now is still current.
                      OnAir{"AtTheEnd", utc(2024, 5, 1, 11), "Morning", "Noon"},
                      OnAir{"InAGap", utc(2024, 5, 1, 11, 10), std::nullopt, "Noon"},
                      OnAir{"LastOne", utc(2024, 5, 1, 12, 30), "Late", std::nullopt},
                      OnAir{"AfterEverything", utc(2024, 5, 1, 14), std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.what); });

// The current and upcoming entries sit an hour either side of the clock, so the small time that
// passes before the reads cannot change the answer.
TEST_F(ProgrammeDaoTest, ReadsUseTheClockWhenNotGivenANow) {
    const Date now = ProgrammeDao::currentDate();
    insert({programme("live", "On now", now - hours(1), now + hours(1)),
            programme("live", "Next", now + hours(1), now + hours(2))});
    database.read([&](platform::sql::Database& db) {
        EXPECT_EQ(ProgrammeDao::current("live", db)->title, "On now");
        EXPECT_EQ(ProgrammeDao::upcoming("live", db)->title, "Next");
    });
}

struct DayListing {
    const char* what;
    Date now;
    std::vector<std::string> expected;
};
void PrintTo(const DayListing& value, std::ostream* out) {
    *out << value.what;
}

class ProgrammeDayTest : public ProgrammeDaoTest, public ::testing::WithParamInterface<DayListing> {};

// Berlin: 30/31 March 2024 is the 23-hour day, 26/27 October the 25-hour one.
TEST_P(ProgrammeDayTest, ListsTheEntriesStartingWithinTheLocalDay) {
    // Day boundaries are taken in Berlin local time for the lifetime of this object, which lasts
    // the test.
    TimeZoneOverride zone("Europe/Berlin");
    // Berlin is UTC+1 in winter and UTC+2 in summer. So 23:00 UTC on 30 March is Sunday 00:00
    // local, 01:30 UTC on 31 March is 03:30 summer time, and 22:00 UTC on 31 March is Monday
    // 00:00. In October, 22:00 UTC on 26 October is Sunday 00:00 and 23:00 UTC on 27 October is
    // Monday 00:00.
    insert({
        programme("bbc1", "Running into Sunday", utc(2024, 3, 30, 22, 30), utc(2024, 3, 30, 23, 30)),
        programme("bbc1", "Sunday 00:00", utc(2024, 3, 30, 23), utc(2024, 3, 30, 23, 45)),
        programme("bbc1", "Sunday 03:30 summer time", utc(2024, 3, 31, 1, 30), utc(2024, 3, 31, 2)),
        programme("bbc1", "Sunday 23:59", utc(2024, 3, 31, 21, 59), utc(2024, 3, 31, 22, 30)),
        programme("bbc1", "Monday 00:00", utc(2024, 3, 31, 22), utc(2024, 3, 31, 23)),
        programme("BBC1", "Autumn Sunday 00:00", utc(2024, 10, 26, 22), utc(2024, 10, 26, 23)),
        programme("BBC1", "Autumn Sunday 02:30 second time", utc(2024, 10, 27, 1, 30), utc(2024, 10, 27, 2)),
        programme("BBC1", "Autumn Sunday 23:30", utc(2024, 10, 27, 22, 30), utc(2024, 10, 27, 23)),
        programme("BBC1", "Autumn Monday 00:00", utc(2024, 10, 27, 23), utc(2024, 10, 28, 0)),
        programme("zdf", "Other channel", utc(2024, 3, 31, 10), utc(2024, 3, 31, 11)),
    });
    const auto& c = GetParam();
    auto programmes = database.read(
        [&](platform::sql::Database& db) { return ProgrammeDao::byChannelAndDay("Bbc1", db, c.now); });
    EXPECT_THAT(titlesOf(programmes), ElementsAreArray(c.expected));
}

// At 20:00 UTC (21:00 Saturday local), only the entry starting at 23:30 Saturday local belongs to
// the day; it is absent from Sunday's list even though it runs into Sunday. 21:30 UTC on 31 March
// is 23:30 Sunday local, so it gives the same day as shortly after midnight.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgrammeDayTest,
    ::testing::Values(DayListing{"SaturdayEvening", utc(2024, 3, 30, 20), {"Running into Sunday"}},
                      DayListing{"ShortlyAfterMidnight",
                                 utc(2024, 3, 30, 23, 10),
                                 {"Sunday 00:00", "Sunday 03:30 summer time", "Sunday 23:59"}},
                      DayListing{"LateOnTheShortDay",
                                 utc(2024, 3, 31, 21, 30),
                                 {"Sunday 00:00", "Sunday 03:30 summer time", "Sunday 23:59"}},
                      DayListing{"FirstMinuteOfMonday", utc(2024, 3, 31, 22), {"Monday 00:00"}},
                      DayListing{
                          "LongDay",
                          utc(2024, 10, 27, 12),
                          {"Autumn Sunday 00:00", "Autumn Sunday 02:30 second time", "Autumn Sunday 23:30"}},
                      DayListing{"DayWithoutEntries", utc(2024, 6, 1, 12), {}}),
    [](const auto& info) { return std::string(info.param.what); });

// Without an index in the reads' own collation each of them scans the whole guide.
TEST_F(ProgrammeDaoTest, TheGuideReadsAreServedByTheNameAndStartIndex) {
    // Two entries on one name, enough for each read to return at least one.
    insert({programme("bbc1", "News", utc(2024, 5, 1, 10), utc(2024, 5, 1, 11)),
            programme("bbc1", "Weather", utc(2024, 5, 1, 11), utc(2024, 5, 1, 12))});
    const auto now = utc(2024, 5, 1, 10, 30);
    // Pairs each read with a fragment found only in its own query text, used to pick that
    // statement from the log.
    const std::pair<std::function<std::size_t(platform::sql::Database&)>, const char*> reads[] = {
        {[&](platform::sql::Database& db) { return ProgrammeDao::current("BBC1", db, now) ? 1u : 0u; },
         "AND p.EndDate >= ?"},
        {[&](platform::sql::Database& db) { return ProgrammeDao::upcoming("Bbc1", db, now) ? 1u : 0u; },
         "ORDER BY p.StartDate ASC"},
        {[&](platform::sql::Database& db) { return ProgrammeDao::byChannelAndDay("bBC1", db, now).size(); },
         "AND p.StartDate < :endDate"},
    };
    for (const auto& [read, tail] : reads) {
        SCOPED_TRACE(tail);
        database.clearStatements();
        // Each read asks in a different letter case, so a hit shows the case-insensitive match.
        EXPECT_GE(database.read(read), 1u) << "a name in another letter case finds the entries";
        const auto sql = database.lastStatementStartingWith("SELECT * FROM DbProgramme");
        ASSERT_NE(sql.find(tail), std::string::npos);
        // Expects a one-row plan that searches the name-and-start index rather than scanning the
        // table.
        EXPECT_THAT(
            database.queryPlan(sql),
            ElementsAre(::testing::HasSubstr("USING INDEX Programme_IndexableName_NoCase_StartDate_Index")));
    }
}

TEST_F(ProgrammeDaoTest, InsertingTheSameEntryTwiceKeepsOneRow) {
    auto entry = programme("bbc1", "News", utc(2024, 5, 1, 10), utc(2024, 5, 1, 11));
    // The duplicate within one batch and the same entry in a later batch are both skipped without
    // an error.
    insert({entry, entry});
    EXPECT_NO_THROW(insert({entry}));
    EXPECT_EQ(programmeCount(), 1);
}

TEST_F(ProgrammeDaoTest, EntriesClashingOnStartOrEndOfTheSameNameAreSkipped) {
    auto stored = programme("bbc1", "Stored", utc(2024, 5, 1, 10), utc(2024, 5, 1, 11));
    insert({stored});
    // The clash check compares start with start and end with end under the same name. "Later"
    // starts at the stored end (11:00) and is kept, and a different name may reuse the same start.
    insert({
        programme("bbc1", "Same start", utc(2024, 5, 1, 10), utc(2024, 5, 1, 10, 30)),
        programme("BBC1-other", "Same start, other name", utc(2024, 5, 1, 10), utc(2024, 5, 1, 11)),
        programme("bbc1", "Same end", utc(2024, 5, 1, 10, 30), utc(2024, 5, 1, 11)),
        programme("bbc1", "Later", utc(2024, 5, 1, 11), utc(2024, 5, 1, 12)),
    });
    database.read([&](platform::sql::Database& db) {
        EXPECT_EQ(ProgrammeDao::current("bbc1", db, utc(2024, 5, 1, 10, 15)), stored);
        EXPECT_THAT(db.fetchAll<std::string>("SELECT Title FROM DbProgramme ORDER BY Title"),
                    ElementsAre("Later", "Same start, other name", "Stored"));
    });
}

// An empty batch is accepted and leaves the table empty.
TEST_F(ProgrammeDaoTest, InsertingNothingWritesNothing) {
    EXPECT_NO_THROW(insert({}));
    EXPECT_EQ(programmeCount(), 0);
}

TEST_F(ProgrammeDaoTest, ARowThatCannotBeStoredIsReportedAfterTheOthers) {
    // Far beyond the tick range: binding its date fails for that row only.
    auto unstorable =
        programme("bbc1", "Far future", Date{} + years(40000), Date{} + years(40000) + hours(1));
    database.write([&](platform::sql::Database& db) {
        // The error is caught inside the write, so the write still commits the rows that did go
        // in.
        try {
            ProgrammeDao::insertBatch({programme("bbc1", "One", utc(2024, 5, 1, 10), utc(2024, 5, 1, 11)),
                                       unstorable,
                                       programme("bbc1", "Three", utc(2024, 5, 1, 11), utc(2024, 5, 1, 12))},
                                      db);
            // Reached only if insertBatch returned without throwing.
            ADD_FAILURE() << "no BatchInsertError";
        } catch (const BatchInsertError& error) {
            // Only the middle row fails; the others are inserted before the error is thrown.
            ASSERT_EQ(error.errors().size(), 1u);
            EXPECT_EQ(error.errors()[0].row, 1u);
        }
    });
    // The caller let its write complete: the other rows stay.
    EXPECT_EQ(programmeCount(), 2);
}

TEST_F(ProgrammeDaoTest, DeleteEndedRemovesEntriesEndingBeforeTheDate) {
    // Ends at 09:59:59, exactly 10:00, and 11:00, bracketing the cut-off date.
    insert({programme("a", "Ended", utc(2024, 5, 1, 8), utc(2024, 5, 1, 9, 59, 59)),
            programme("a", "Ends at the date", utc(2024, 5, 1, 9), utc(2024, 5, 1, 10)),
            programme("a", "Later", utc(2024, 5, 1, 10), utc(2024, 5, 1, 11))});
    // The entry ending exactly at 10:00 survives, so only entries ending strictly before the date
    // are removed.
    database.write([](platform::sql::Database& db) { ProgrammeDao::deleteEnded(utc(2024, 5, 1, 10), db); });
    database.read([](platform::sql::Database& db) {
        EXPECT_THAT(db.fetchAll<std::string>("SELECT Title FROM DbProgramme ORDER BY Title"),
                    ElementsAre("Ends at the date", "Later"));
    });
}

// Seeds the catalogue's channels, then guide entries around the fixed date: bbc1 has one started
// and one coming, daserste has only a later one, and ext has one that ended long ago.
class ChannelsNeedingGuideTest : public ProgrammeDaoTest {
protected:
    void SetUp() override {
        catalogue = QueryCatalogue::seed(database);
        insert({
            programme("bbc1", "Started", date - hours(1), date + hours(1)),
            programme("bbc1", "Coming", date + hours(1), date + hours(2)),
            programme("daserste", "Only later", date + hours(3), date + hours(4)),
            programme("ext", "Never asked", date - hours(5), date - hours(4)),
        });
    }
    // Returns each qualifying channel name once, optionally limited to one section's channels.
    std::vector<std::string> namesNeedingGuide(std::optional<Uuid> section) {
        return database.read([&](platform::sql::Database& db) {
            return ProgrammeDao::channelsNeedingGuide(date, db, section);
        });
    }

    // Member initializers run before SetUp, so date is ready when SetUp builds the entries from
    // it.
    const Date date = utc(2024, 5, 1, 12);
    QueryCatalogue catalogue;
};

TEST_F(ChannelsNeedingGuideTest, ListsNamesWithoutEntriesOrWithAStartedOne) {
    // bbc1 has a started entry (and is in two sections: listed once); kids has none; daserste starts later;
    // ext, EXT, Ext and avi never count.
    EXPECT_THAT(namesNeedingGuide(std::nullopt), UnorderedElementsAre("bbc1", "kids"));
}

TEST_F(ChannelsNeedingGuideTest, ASectionLimitsTheNamesToItsChannels) {
    // The news section holds only bbc1, kidsCorner holds both names, films holds no names that
    // qualify, and an unknown section gives nothing.
    EXPECT_THAT(namesNeedingGuide(catalogue.news), UnorderedElementsAre("bbc1"));
    EXPECT_THAT(namesNeedingGuide(catalogue.kidsCorner), UnorderedElementsAre("bbc1", "kids"));
    EXPECT_THAT(namesNeedingGuide(catalogue.films), IsEmpty());
    EXPECT_THAT(namesNeedingGuide(Uuid::random()), IsEmpty());
}

// A start equal to the date counts as started, so daserste joins the list.
TEST_F(ChannelsNeedingGuideTest, AnEntryStartingExactlyAtTheDateCounts) {
    insert({programme("daserste", "At the date", date, date + minutes(30))});
    EXPECT_THAT(namesNeedingGuide(std::nullopt), UnorderedElementsAre("bbc1", "daserste", "kids"));
}

// All three new channels are in news. "AVI" and "eXt" are dropped by the case-insensitive
// placeholder check, while "avis" is not an exact match and is listed.
TEST_F(ChannelsNeedingGuideTest, PlaceholderNamesNeverCountInAnyLetterCase) {
    database.write([&](platform::sql::Database& db) {
        ChannelDao::insertBatch(
            db, {QueryCatalogue::makeChannel(catalogue.news, ChannelType::live, "A", "A", "AVI", 50),
                 QueryCatalogue::makeChannel(catalogue.news, ChannelType::live, "B", "B", "eXt", 51),
                 QueryCatalogue::makeChannel(catalogue.news, ChannelType::live, "C", "C", "avis", 52)});
    });
    EXPECT_THAT(namesNeedingGuide(std::nullopt), UnorderedElementsAre("bbc1", "kids", "avis"));
}

TEST_F(ChannelsNeedingGuideTest, TheSectionIdIsBoundNotWritten) {
    namesNeedingGuide(catalogue.news);
    auto sql = database.lastStatementStartingWith("SELECT DISTINCT");
    // The expected SQL matches exactly, so the section id can appear only as the :sectionId
    // parameter and never as literal text.
    EXPECT_EQ(sql,
              "    SELECT DISTINCT c.IndexableName FROM DbChannel c    JOIN DbSection s ON s.Id = c.SectionId"
              "    LEFT JOIN DbProgramme p ON p.IndexableName = c.IndexableName\n"
              "    WHERE c.IndexableName <> 'ext' COLLATE NOCASE\n"
              "    AND c.IndexableName <> 'avi' COLLATE NOCASE\n"
              "    AND (p.StartDate <= :date OR p.StartDate IS NULL)    AND s.Id = :sectionId");
}

} // namespace
} // namespace TVKDB::testing
