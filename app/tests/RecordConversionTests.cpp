/*
 * Tests RecordConversion between the app's Qt types (QUuid, QDateTime, QString) and the record
 * types (TVKDB::Uuid, TVKDB and TVKAPI dates, std::string). It checks round trips, lowercase text
 * for ids, UTC for dates, and that absent optionals stay absent.
 */
#include "app/Models/RecordConversion.hpp"

#include <gtest/gtest.h>

namespace {

TEST(RecordConversion, UuidKeepsItsTextBothWays) {
    // Fifty random ids, each checked through both directions and against its lowercase text
    // without braces.
    for (int i = 0; i < 50; ++i) {
        const auto id = QUuid::createUuid();
        const auto record = RecordConversion::uuid(id);
        EXPECT_EQ(record.lowercaseString(), id.toString(QUuid::WithoutBraces).toStdString());
        EXPECT_EQ(RecordConversion::uuid(record), id);
        EXPECT_EQ(RecordConversion::lowercaseText(id), record.lowercaseString());
    }
    // A mixed-case parse still converts to the same QUuid as its all-lowercase form.
    const auto fixed = TVKDB::Uuid::parse("0123ABCD-4567-89ef-FEDC-ba9876543210");
    ASSERT_TRUE(fixed.has_value());
    EXPECT_EQ(RecordConversion::uuid(*fixed),
              QUuid(QStringLiteral("{0123abcd-4567-89ef-fedc-ba9876543210}")));
}

TEST(RecordConversion, DatesKeepTheirInstant) {
    const TVKDB::Date stored{std::chrono::seconds(1700000000)};
    const auto model = RecordConversion::date(stored);
    EXPECT_EQ(model.timeSpec(), Qt::UTC);
    EXPECT_EQ(model.toSecsSinceEpoch(), 1700000000);
    EXPECT_EQ(RecordConversion::date(model), stored);

    const TVKDB::Date beforeEpoch{std::chrono::microseconds(-1500)};
    // The -1500 µs becomes -2 ms, not -1, so the conversion floors toward earlier time instead of
    // truncating toward zero.
    EXPECT_EQ(RecordConversion::date(beforeEpoch).toMSecsSinceEpoch(), -2);

    const auto local = QDateTime::fromSecsSinceEpoch(1700000000, Qt::OffsetFromUTC, -7200);
    // A QDateTime with a fixed offset converts by its instant, so the offset does not change the
    // stored Date.
    EXPECT_EQ(RecordConversion::date(local), stored);

    EXPECT_EQ(RecordConversion::date(TVKAPI::Date(std::chrono::seconds(86400))),
              QDateTime::fromSecsSinceEpoch(86400, Qt::UTC));
}

TEST(RecordConversion, OptionalsStayAbsent) {
    EXPECT_FALSE(RecordConversion::optional(std::optional<std::string>()).has_value());
    EXPECT_EQ(RecordConversion::optional(std::optional<std::string>("ü")), QStringLiteral("ü"));
    EXPECT_EQ(RecordConversion::optional(std::optional<QString>(QStringLiteral("ü"))), std::string("ü"));
    EXPECT_FALSE(RecordConversion::optionalDate(std::optional<QDateTime>()).has_value());
}

} // namespace
