/*
 * Checks the Programme model in three ways: its progress fraction against a given or current
 * clock, its conversion from an API entry, and its round trip through the database record.
 */
#include "app/Models/Programme.hpp"
#include "app/Models/RecordConversion.hpp"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// A fixed UTC instant, so every case below has an exact expected value.
const QDateTime start = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
const QDateTime end = start.addSecs(3600);

// Builds a one-hour programme with a fresh random id on each call.
Programme programme() {
    Programme p;
    p.id = QUuid::createUuid();
    p.indexableName = QStringLiteral("tv1");
    p.title = QStringLiteral("News");
    p.startDate = start;
    p.endDate = end;
    return p;
}

// label serves as gtest's printed parameter and as the generated test name.
struct ProgressCase {
    const char* label;
    QDateTime now;
    double expected;

    friend void PrintTo(const ProgressCase& c, std::ostream* out) { *out << c.label; }
};

class ProgrammeProgress : public testing::TestWithParam<ProgressCase> {};

TEST_P(ProgrammeProgress, IsTheElapsedFractionWhileOnAir) {
    EXPECT_DOUBLE_EQ(programme().progress(GetParam().now), GetParam().expected);
}

// Inside the hour the result is elapsed seconds over duration: 1800/3600 gives 0.5 and 900/3600
// gives 0.25. At the start, at the end, before the start and after the end, the result is 0, so
// even the exact end reads 0 and not 1.
INSTANTIATE_TEST_SUITE_P(Cases, ProgrammeProgress,
                         testing::Values(ProgressCase{"startsNow", start, 0.0},
                                         ProgressCase{"endsNow", end, 0.0},
                                         ProgressCase{"halfway", start.addSecs(1800), 0.5},
                                         ProgressCase{"quarter", start.addSecs(900), 0.25},
                                         ProgressCase{"notYet", start.addSecs(-1), 0.0},
                                         ProgressCase{"over", end.addSecs(1), 0.0}),
                         [](const auto& info) { return std::string(info.param.label); });

// With no argument the current clock is used. One minute into a 24-hour programme gives 60/86400,
// about 0.0007, which falls between 0 and 0.01. The fixed programme ended long ago and reads 0.
TEST(ProgrammeProgress, ReadsTheClockWithoutArguments) {
    auto onAir = programme();
    onAir.startDate = QDateTime::currentDateTimeUtc().addSecs(-60);
    onAir.endDate = onAir.startDate.addSecs(24 * 3600);
    EXPECT_GT(onAir.progress(), 0.0);
    EXPECT_LT(onAir.progress(), 0.01);
    EXPECT_EQ(programme().progress(), 0.0);
}

// Each fromDto call makes a new id, leaves language unset and isFavourite false. The dates
// 1700000000 and 1700003600 equal start and end.
TEST(ProgrammeFromDto, HasAFreshIdNoLanguageAndIsNoFavourite) {
    TVKAPI::Programme entry;
    entry.indexableName = "tv1";
    entry.title = "Film";
    entry.subtitle = "Episode 2";
    entry.summary = "About";
    entry.startDate = TVKAPI::Date(std::chrono::seconds(1700000000));
    entry.endDate = TVKAPI::Date(std::chrono::seconds(1700003600));
    const auto first = Programme::fromDto(entry);
    const auto second = Programme::fromDto(entry);
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(first.indexableName, QStringLiteral("tv1"));
    EXPECT_EQ(first.title, QStringLiteral("Film"));
    EXPECT_EQ(first.subtitle, QStringLiteral("Episode 2"));
    EXPECT_EQ(first.summary, QStringLiteral("About"));
    EXPECT_EQ(first.startDate, start);
    EXPECT_EQ(first.endDate, end);
    EXPECT_FALSE(first.language.has_value());
    EXPECT_FALSE(first.isFavourite);
}

// toDao converts the id with RecordConversion::uuid and copies dates as whole seconds. fromDao
// followed by toDao must reproduce the record exactly.
TEST(ProgrammeRecord, CopiesAllNineFieldsBothWays) {
    auto model = programme();
    model.summary = QStringLiteral("S");
    model.subtitle = QStringLiteral("Sub");
    model.language = QStringLiteral("de");
    model.isFavourite = true;
    const auto record = model.toDao();
    EXPECT_EQ(record.id, RecordConversion::uuid(model.id));
    EXPECT_EQ(record.indexableName, "tv1");
    EXPECT_EQ(record.title, "News");
    EXPECT_EQ(record.summary, "S");
    EXPECT_EQ(record.subtitle, "Sub");
    EXPECT_EQ(record.language, "de");
    EXPECT_EQ(record.startDate, TVKDB::Date(std::chrono::seconds(1700000000)));
    EXPECT_EQ(record.endDate, TVKDB::Date(std::chrono::seconds(1700003600)));
    EXPECT_TRUE(record.isFavourite);
    EXPECT_EQ(Programme::fromDao(record).toDao(), record);
}

} // namespace
