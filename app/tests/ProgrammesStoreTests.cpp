// The programmes store on a real database in a fixed time zone, with the clock set by the test.
#include "StoresFixture.hpp"
#include "app/Stores/ProgrammesStore.hpp"
#include "database/ProgrammeDao.hpp"
#include "platform/sql/DecodingError.hpp"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace storestests {
namespace {

using namespace std::chrono_literals;
using TVKDB::Date;

// Central European time with its summer time rule, as a POSIX zone: no zone database needed.
class CentralEuropeanTime {
public:
    // The previous TZ is saved so the destructor can put it back. tzset() makes the C library
    // reread TZ, so the store's local-day computations use this zone from now on.
    CentralEuropeanTime() {
        if (const char* previous = std::getenv("TZ")) {
            m_previous = previous;
        }
        ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        ::tzset();
    }
    // Restores or removes TZ and calls tzset() again, so later tests do not inherit this zone.
    ~CentralEuropeanTime() {
        if (m_previous) {
            ::setenv("TZ", m_previous->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    // Stays empty when TZ was unset, so the destructor removes the variable instead of setting it
    // to an empty value.
    std::optional<std::string> m_previous;
};

// 2024-03-10 at the given local time (UTC+1 that day).
Date today(int hour, int minute = 0, int second = 0) {
    // Hours may fall outside 0 to 23. today(-1) is the last hour of the previous local day, and
    // today(25) is 01:00 on the next one, as the fixture rows use.
    return Date(std::chrono::seconds(1710025200)) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
           std::chrono::seconds(second);
}

// The rows cover both midnights of the test day on purpose. "Night before" starts on the previous
// day, D crosses into the next day, and E lies wholly in the next day.
class ProgrammesStoreTest : public StoresFixture {
protected:
    ProgrammesStoreTest() {
        add("BBC.One", "Night before", today(-1), today(1));
        add("BBC.One", "A", today(10), today(11));
        add("BBC.One", "B", today(11), today(12));
        // A gap from 12:00 to 13:00.
        add("BBC.One", "C", today(13), today(14));
        // D starts today and ends after midnight. E starts at 02:00 the next day, so it only
        // appears once the clock has moved past midnight.
        add("BBC.One", "D", today(23, 30), today(25));
        add("BBC.One", "E", today(26), today(27));
        // A non-ASCII indexable name, used to show that case folding covers ASCII letters only.
        add("ÄRD", "Umlaut", today(10), today(11));
    }

    // Each row gets a random id, is not a favourite, and has the summary "summary of " plus the
    // title, which the guide test checks. Each row is inserted as a one-element batch.
    void add(const std::string& name, const std::string& title, Date start, Date end) {
        const TVKDB::ProgrammeDao row(TVKDB::Uuid::random(), name, title, start, end, false,
                                      "summary of " + title, std::nullopt, std::nullopt);
        appDatabase->write([&](platform::sql::Database& c) { TVKDB::ProgrammeDao::insertBatch({row}, c); });
    }

    // Each call gets a fresh random id. Two channels built from the same names are therefore
    // different keys, while copies of one channel are equal.
    static Channel channel(const QString& name, const QString& indexableName) {
        Channel c;
        c.id = QUuid::createUuid();
        c.name = name;
        c.nameRaw = name;
        c.indexableName = indexableName;
        return c;
    }

    static std::vector<QString> titles(const std::vector<Programme>& programmes) {
        std::vector<QString> result;
        for (const auto& programme : programmes) {
            result.push_back(programme.title);
        }
        return result;
    }

    // Maps an absent programme to "none", so the boundary table can give expected results as plain
    // strings.
    static QString title(const std::optional<Programme>& programme) {
        return programme ? programme->title : QStringLiteral("none");
    }

    // Declared before `clock` and `store`, so TZ is set before they are built. Members are
    // destroyed in reverse order, so TZ is restored only after the store is gone.
    CentralEuropeanTime zone;
    ManualClock clock{today(10, 30)};
    // The lambda reads the clock on every query. A clock.set() therefore applies to the next call
    // without rebuilding the store.
    ProgrammesStore store{*database, [this] {
                              return clock.now();
                          }};
};

TEST_F(ProgrammesStoreTest, AnEmptyListGivesAnEmptyGuide) {
    EXPECT_TRUE(run(store.getProgrammes({})).empty());
}

// "bbc.one" and "BBC.ONE" both find the "BBC.One" rows, so matching ignores ASCII case. The
// channel with no rows still gets an entry, with an empty list. The repeated `bbc` gets no second
// entry.
TEST_F(ProgrammesStoreTest, EveryChannelGetsItsEntryAtItsFirstPosition) {
    const auto bbc = channel("BBC One", "bbc.one");
    const auto silent = channel("No guide", "ext");
    auto sameNameOtherChannel = channel("BBC One HD", "BBC.ONE");
    auto bbcFavourite = bbc;
    bbcFavourite.isFavourite = true;

    const auto guide = run(store.getProgrammes({bbc, silent, bbc, sameNameOtherChannel, bbcFavourite}));
    std::vector<Channel> order;
    for (const auto& [key, programmes] : guide) {
        order.push_back(key);
    }
    // A channel value differing in any field is a key of its own.
    EXPECT_EQ(order, (std::vector<Channel>{bbc, silent, sameNameOtherChannel, bbcFavourite}));
    // Starting today, local time: not the one from last night, but the one running past midnight.
    const std::vector<QString> day{"A", "B", "C", "D"};
    EXPECT_EQ(titles(guide.at(bbc)), day);
    EXPECT_TRUE(guide.at(silent).empty());
    EXPECT_EQ(titles(guide.at(sameNameOtherChannel)), day);
    EXPECT_EQ(titles(guide.at(bbcFavourite)), day);

    const auto& first = guide.at(bbc).front();
    EXPECT_EQ(first.indexableName, "BBC.One");
    EXPECT_EQ(first.summary, "summary of A");
    EXPECT_EQ(first.startDate, QDateTime::fromSecsSinceEpoch(1710025200 + 10 * 3600, Qt::UTC));
}

// At 23:59:59 the day is still the test day. At 24:00 it is the next day, where only E starts, so
// D, which started the evening before, drops out.
TEST_F(ProgrammesStoreTest, TheDayIsTheLocalDayOfTheMomentTheQueryRuns) {
    clock.set(today(23, 59, 59));
    EXPECT_EQ(titles(run(store.getProgrammes({channel("BBC", "bbc.one")})).begin()->second),
              (std::vector<QString>{"A", "B", "C", "D"}));
    clock.set(today(24));
    EXPECT_EQ(titles(run(store.getProgrammes({channel("BBC", "bbc.one")})).begin()->second),
              std::vector<QString>{"E"});
}

// "ärd" differs from "ÄRD" only in a non-ASCII letter and finds nothing. The ASCII-only "bBc.OnE"
// still finds BBC.One.
TEST_F(ProgrammesStoreTest, NamesMatchIgnoringTheCaseOfAsciiLettersOnly) {
    const auto umlautLower = channel("ard", "ärd");
    const auto umlautExact = channel("ARD", "ÄRD");
    const auto guide = run(store.getProgrammes({umlautLower, umlautExact}));
    EXPECT_TRUE(guide.at(umlautLower).empty());
    EXPECT_EQ(titles(guide.at(umlautExact)), std::vector<QString>{"Umlaut"});

    clock.set(today(10, 30));
    EXPECT_EQ(title(run(store.getCurrentProgramme("bBc.OnE"))), "A");
    EXPECT_EQ(title(run(store.getNextProgramme("bBc.OnE"))), "B");
    EXPECT_EQ(title(run(store.getCurrentProgramme("ärd"))), "none");
    EXPECT_EQ(title(run(store.getCurrentProgramme("ÄRD"))), "Umlaut");
    // At 09:00 nothing is on air on ÄRD, and Umlaut at 10:00 is the next programme.
    clock.set(today(9));
    EXPECT_EQ(title(run(store.getNextProgramme("ärd"))), "none");
    EXPECT_EQ(title(run(store.getNextProgramme("ÄRD"))), "Umlaut");
}

// The table pins down the rule at the second level. A programme is current from one second after
// its start through its end second, so A is current for the whole of 11:00:00.x and B from
// 11:00:01. Next means starting after the current whole second, which is why at 11:00 the next one
// is C, not B.
TEST_F(ProgrammesStoreTest, CurrentAndNextAtTheBoundarySeconds) {
    struct Case {
        const char* name;
        Date now;
        const char* current;
        const char* next;
    };
    const Case cases[] = {
        {"inside A", today(10, 30), "A", "B"},
        {"the second A ends and B starts", today(11), "A", "C"},
        {"late in that same second", today(11) + 999ms, "A", "C"},
        {"one second later", today(11, 0, 1), "B", "C"},
        {"the last second of B", today(12), "B", "C"},
        {"in the gap", today(12, 30), "none", "C"},
        {"C starts within the current second", today(13) + 500ms, "none", "D"},
        {"C on air", today(13, 0, 1), "C", "D"},
        {"past midnight", today(24, 30), "D", "E"},
        {"after everything", today(30), "none", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock.set(c.now);
        EXPECT_EQ(title(run(store.getCurrentProgramme("bbc.one"))), c.current);
        EXPECT_EQ(title(run(store.getNextProgramme("bbc.one"))), c.next);
    }
}

// Raw SQL bypasses the DAO, so a row with an Id that is not a UUID can be stored. Reading it
// fails, and the whole call throws instead of returning the other channel's programmes.
TEST_F(ProgrammesStoreTest, AFailingChannelDiscardsTheWholeGuide) {
    appDatabase->write([&](platform::sql::Database& c) {
        c.execute("INSERT INTO DbProgramme(Id,IndexableName,Title,StartDate,EndDate,IsFavourite) "
                  "VALUES ('not an id','broken','Broken',?,?,0)",
                  {today(15), today(16)});
    });
    EXPECT_THROW(run(store.getProgrammes({channel("BBC", "bbc.one"), channel("Broken", "broken")})),
                 platform::sql::DecodingError);
}

} // namespace
} // namespace storestests
