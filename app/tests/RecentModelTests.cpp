/*
 * Tests the Recent model. Equality and both hashes treat +0.0 and -0.0 as the same position.
 * Position and every part of the entity urn take part in equality. fromDao and toDao convert to
 * and from the record while replacing the record's modification date.
 */
#include "app/Models/Recent.hpp"
#include "app/Models/RecordConversion.hpp"

#include <gtest/gtest.h>

namespace {

// Fixes the id and the urn, so two values built here can differ only in position.
Recent recentOf(double position) {
    const auto id = QUuid(QStringLiteral("{11111111-2222-4333-8444-555555555555}"));
    return Recent{
        id, position,
        TVKDB::EntityUrn::fromValue("6f1c2b1e-0a4b-4c1d-9e2f-abcdef012345", TVKDB::EntityUrnType::channel)};
}

TEST(RecentEquality, ZeroAndNegativeZeroAreEqualAndHashAlike) {
    const auto zero = recentOf(0.0);
    const auto negativeZero = recentOf(-0.0);
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(qHash(zero), qHash(negativeZero));
    // Both qHash and std::hash are checked, because the value may sit in either Qt or standard
    // containers.
    EXPECT_EQ(std::hash<Recent>{}(zero), std::hash<Recent>{}(negativeZero));
}

TEST(RecentEquality, PositionAndReferenceTakePart) {
    const auto recent = recentOf(12.5);
    EXPECT_NE(recentOf(12.75), recent);
    auto otherType = recent;
    otherType.entityUrn.type = TVKDB::EntityUrnType::section;
    EXPECT_NE(otherType, recent);
    EXPECT_NE(qHash(otherType), qHash(recent));
    auto otherValueType = recent;
    // Changing only the urn's value type, with the same type and value, must still make the values
    // unequal.
    otherValueType.entityUrn.valueType = TVKDB::EntityUrnValueType::uuid;
    EXPECT_NE(otherValueType, recent);
}

TEST(RecentRecord, FromDaoCopiesAndDropsTheDate) {
    TVKDB::RecentDao record;
    record.id = TVKDB::Uuid::random();
    record.position = 93.25;
    record.entityUrn = TVKDB::EntityUrn::fromUuid(TVKDB::Uuid::random(), TVKDB::EntityUrnType::channel);
    record.lastModifiedDate = TVKDB::Date(std::chrono::seconds(1700000000));
    const auto recent = Recent::fromDao(record);
    EXPECT_EQ(RecordConversion::uuid(recent.id), record.id);
    EXPECT_EQ(recent.position, 93.25);
    EXPECT_EQ(recent.entityUrn, record.entityUrn);

    const auto back = recent.toDao();
    EXPECT_EQ(back.id, record.id);
    EXPECT_EQ(back.entityUrn, record.entityUrn);
    // The date is not kept through the model. toDao stamps a new one, later than the record's.
    EXPECT_GT(back.lastModifiedDate, record.lastModifiedDate);
}

} // namespace
