// The guide's time axis as tables, in a fixed zone with its two daylight-saving days.
#include "app/Views/Guide/GuideAxis.hpp"

#include <QLocale>
#include <QTimeZone>
#include <ctime>
#include <gtest/gtest.h>

namespace {

// Central European time as a POSIX rule: 31 March 2024 has 23 hours, 27 October 2024 has 25.
constexpr const char* centralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

class GuideAxisTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Setting TZ alone is not enough: tzset makes the C library reread it, so every
        // Qt::LocalTime value below falls in the rule's zone. The United Kingdom English locale
        // gives 24-hour short times such as "20:00".
        qputenv("TZ", centralEurope);
        tzset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    void TearDown() override {
        // Removes TZ, rereads it and puts the C locale back, so later tests do not inherit this
        // zone or locale.
        qunsetenv("TZ");
        tzset();
        QLocale::setDefault(QLocale::c());
    }
    // Builds a wall-clock time in the zone set by SetUp, so it only gives the expected times when
    // called from a test body, after SetUp.
    static QDateTime local(int y, int mo, int d, int h = 0, int mi = 0) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime);
    }
};

// The expected values work out to 5 units per minute, or 300 per hour, counted from midnight of
// now's day. For example, 20:00 is 1200 minutes, so 6000, and yesterday's 23:00 is 60 minutes
// before, so -300.
TEST_F(GuideAxisTest, PositionsAndWidthsCountElapsedMinutesFromTheStartOfTheDay) {
    struct Case {
        const char* name;
        QDateTime now, t;
        double x;
    };
    // Positions count real elapsed time, not clock difference. The 23-hour spring day therefore
    // ends at 23 × 300 = 6900, and the 25-hour autumn day ends at 7500.
    const Case cases[] = {
        {"midnight", local(2024, 5, 14, 12), local(2024, 5, 14, 0), 0},
        {"noon", local(2024, 5, 14, 9), local(2024, 5, 14, 12), 3600},
        {"20:00", local(2024, 5, 14, 23, 59), local(2024, 5, 14, 20), 6000},
        {"half a minute", local(2024, 5, 14, 1), local(2024, 5, 14, 0).addSecs(30), 2.5},
        {"yesterday 23:00", local(2024, 5, 14, 1), local(2024, 5, 13, 23), -300},
        {"tomorrow 01:00", local(2024, 5, 14, 1), local(2024, 5, 15, 1), 7500},
        // 31 March: 02:00 to 03:00 does not exist; 04:00 is 3 elapsed hours after midnight.
        {"spring 04:00", local(2024, 3, 31, 12), local(2024, 3, 31, 4), 900},
        {"spring end of day", local(2024, 3, 31, 12), local(2024, 4, 1, 0), 6900},
        // 27 October: 02:00 to 03:00 comes twice; 04:00 is 5 elapsed hours after midnight.
        {"autumn 04:00", local(2024, 10, 27, 12), local(2024, 10, 27, 4), 1500},
        {"autumn end of day", local(2024, 10, 27, 12), local(2024, 10, 28, 0), 7500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(GuideAxis::x(GuideAxis::origin(c.now), c.t), c.x);
    }
}

// Width uses the same scale of 300 per elapsed hour. The clock times 01:30 to 03:30 are one real
// hour on 31 March, giving 300, and three on 27 October, giving 900.
TEST_F(GuideAxisTest, WidthsFollowTheDuration) {
    struct Case {
        const char* name;
        QDateTime start, end;
        double width;
    };
    const Case cases[] = {
        {"quarter", local(2024, 5, 14, 10), local(2024, 5, 14, 10, 15), 75},
        {"hour", local(2024, 5, 14, 10), local(2024, 5, 14, 11), 300},
        {"across midnight", local(2024, 5, 14, 23, 30), local(2024, 5, 15, 0, 30), 300},
        {"across the spring change", local(2024, 3, 31, 1, 30), local(2024, 3, 31, 3, 30), 300},
        {"across the autumn change", local(2024, 10, 27, 1, 30), local(2024, 10, 27, 3, 30), 900},
        {"zero", local(2024, 5, 14, 10), local(2024, 5, 14, 10), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(GuideAxis::width(c.start, c.end), c.width);
    }
}

// A programme is on air only strictly inside its span: both start and end give false, while one
// second after start gives true.
TEST_F(GuideAxisTest, OnAirIsStrictAtBothEnds) {
    const auto start = local(2024, 5, 14, 10), end = local(2024, 5, 14, 11);
    EXPECT_FALSE(GuideAxis::isOnAir(start, end, start));
    EXPECT_FALSE(GuideAxis::isOnAir(start, end, end));
    EXPECT_TRUE(GuideAxis::isOnAir(start, end, start.addSecs(1)));
    EXPECT_FALSE(GuideAxis::isOnAir(start, end, end.addSecs(1)));
}

TEST_F(GuideAxisTest, TheFilterKeepsTheFirstOfOverlappingProgrammes) {
    const auto at = [&](int h, int m) {
        return local(2024, 5, 14, h, m);
    };
    using S = GuideAxis::Span;
    struct Case {
        const char* name;
        std::vector<S> spans;
        std::vector<int> kept;
    };
    // Each expected list holds indexes into its spans. Each span is checked only against those
    // already kept, so 11:15 clashes with the dropped 10:30 span but not with the kept 10:00 to
    // 11:00, and stays. A zero-length span at 11:00 only touches the kept end and stays; one at
    // 10:30 lies inside and is dropped.
    const Case cases[] = {
        {"empty", {}, {}},
        {"back to back", {{at(10, 0), at(11, 0)}, {at(11, 0), at(12, 0)}}, {0, 1}},
        {"the earlier in the list wins, whatever the length",
         {{at(10, 0), at(10, 30)}, {at(9, 0), at(13, 0)}},
         {0}},
        {"a dropped one never drops a later one",
         {{at(10, 0), at(11, 0)}, {at(10, 30), at(11, 30)}, {at(11, 15), at(12, 0)}},
         {0, 2}},
        {"an instant inside a kept span is dropped", {{at(10, 0), at(11, 0)}, {at(10, 30), at(10, 30)}}, {0}},
        {"an instant on an edge is kept", {{at(10, 0), at(11, 0)}, {at(11, 0), at(11, 0)}}, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GuideAxis::nonOverlapping(c.spans), c.kept);
    }
}

TEST_F(GuideAxisTest, TheRulerHas24LabelsAnd72TicksEveryQuarterOfAnHour) {
    const auto marks = GuideAxis::rulerMarks(GuideAxis::origin(local(2024, 5, 14, 12)));
    // 24 hours × 4 quarters gives 96 marks, and every fourth mark is a label. Index 4 is therefore
    // one hour in (300), and index 80 is 20 hours in, reading 20:00.
    ASSERT_EQ(marks.size(), 96u);
    EXPECT_EQ(std::count_if(marks.begin(), marks.end(), [](const auto& m) { return m.isLabel; }), 24);
    EXPECT_DOUBLE_EQ(marks[4].x, 300);
    EXPECT_EQ(GuideAxis::shortTime(marks[0].time), "00:00");
    EXPECT_EQ(GuideAxis::shortTime(marks[80].time), "20:00");
}

TEST_F(GuideAxisTest, OnAClockChangeDayTheLabelsShowTheClockTimeAtEachElapsedHour) {
    struct Case {
        const char* name;
        QDateTime day;
        std::vector<QString> firstLabels;
    };
    const Case cases[] = {
        {"spring", local(2024, 3, 31, 12), {"00:00", "01:00", "03:00", "04:00"}},
        {"autumn", local(2024, 10, 27, 12), {"00:00", "01:00", "02:00", "02:00", "03:00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto marks = GuideAxis::rulerMarks(GuideAxis::origin(c.day));
        std::vector<QString> labels;
        for (const auto& m : marks) {
            // Only as many labels as the case lists are collected, which is enough to pass the
            // clock change. In spring the third elapsed hour reads 03:00 because 02:00 never
            // happens; in autumn 02:00 appears twice.
            if (m.isLabel && labels.size() < c.firstLabels.size()) {
                labels.push_back(GuideAxis::shortTime(m.time));
            }
        }
        EXPECT_EQ(labels, c.firstLabels);
    }
}

TEST_F(GuideAxisTest, TheFillerIsNeverNegative) {
    // The expected heights fall from 730 at a count of zero to 670 at one. A count of 13 is
    // expected to give 0, the floor the test name promises.
    EXPECT_DOUBLE_EQ(GuideAxis::fillerHeight(700, 0), 730);
    EXPECT_DOUBLE_EQ(GuideAxis::fillerHeight(700, 1), 670);
    EXPECT_DOUBLE_EQ(GuideAxis::fillerHeight(700, 13), 0);
}

TEST_F(GuideAxisTest, TheTimeSpanJoinsShortTimes) {
    EXPECT_EQ(GuideAxis::timeSpanText(local(2024, 5, 14, 20), local(2024, 5, 14, 21, 30)), "20:00 - 21:30");
}

TEST_F(GuideAxisTest, ShortTimesNeverShowSecondsWhateverTheLocale) {
    struct Case {
        QLocale locale;
        const char* time;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "20:05"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "8:05\u202fPM"},
        {QLocale::c(), "20:05"}, // whose own short form has seconds
    };
    // Thirty seconds are added so that any seconds in the output would show up as ":30".
    const auto time = local(2024, 5, 14, 20, 5).addSecs(30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        // Both sides swap ordinary spaces for narrow no-break spaces. A locale that puts either
        // kind of space before PM then compares equal.
        EXPECT_EQ(GuideAxis::shortTime(time).replace(QChar(0x20), QChar(0x202f)),
                  QString::fromUtf8(c.time).replace(QChar(0x20), QChar(0x202f)));
        EXPECT_FALSE(GuideAxis::shortDateTime(time).contains(":30"));
        // The date-and-time form must embed exactly the short time, so it can't carry seconds or a
        // different hour format.
        EXPECT_TRUE(GuideAxis::shortDateTime(time).contains(GuideAxis::shortTime(time)));
    }
}

} // namespace
