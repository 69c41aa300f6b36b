#include "app/Views/Player/ScrubberGeometry.hpp"
#include "app/Views/Player/ScrubberModel.hpp"

#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(ScrubberGeometryTest, restingFill) {
    const struct {
        std::int64_t ticks;
        std::int64_t total;
        double width;
        double expected;
    } cases[] = {
        {0, 60'000, 300, 1},                        // never thinner than 1 point
        {60'000, 60'000, 300, 300},                 // the whole bar
        {30'000, 60'000, 300, 150}, {0, 0, 300, 1}, // undefined share
        {5'000, 0, 300, 1},                         // positive time, no length
        {90'000, 60'000, 300, 300},                 // past the length
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ScrubberGeometry::restingFillWidth(c.ticks, c.total, c.width), c.expected)
            << c.ticks << "/" << c.total;
}

TEST(ScrubberGeometryTest, draggingFill) {
    const struct {
        double translation;
        std::int64_t ticks;
        std::int64_t total;
        double width;
        double expected;
    } cases[] = {
        {50, 30'000, 60'000, 300, 200},                      // follows the finger from the played share
        {500, 30'000, 60'000, 300, 300},                     // beyond the trailing end
        {-500, 30'000, 60'000, 300, 0},                      // beyond the leading edge
        {-20, 0, 60'000, 300, 0},        {40, 0, 0, 300, 0}, // undefined share: 0
        {40, 5'000, 0, 300, 300},                            // infinite share: limited to the width
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ScrubberGeometry::draggingFillWidth(c.translation, c.ticks, c.total, c.width),
                         c.expected)
            << c.translation;
}

TEST(ScrubberGeometryTest, releaseTime) {
    EXPECT_EQ(ScrubberGeometry::releaseTicks(300, 300, 60'000), 60'000);
    EXPECT_EQ(ScrubberGeometry::releaseTicks(0, 300, 60'000), 0);
    EXPECT_EQ(ScrubberGeometry::releaseTicks(100, 300, 59'999), 19'999); // truncated
    EXPECT_EQ(ScrubberGeometry::releaseTicks(0, 300, 0), 0);
    EXPECT_EQ(ScrubberGeometry::releaseTicks(0.5, 0, 1'000), 500); // width at least 1 point
    EXPECT_EQ(ScrubberGeometry::releaseTicks(NAN, 300, 1'000), 0);
}

class ScrubberModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.setBarWidth(300);
        model.setTotalTicks(60'000);
        model.setTicks(30'000);
    }
    ScrubberModel model;
    QSignalSpy scrubbed{&model, &ScrubberModel::scrubbing};
};

TEST_F(ScrubberModelTest, aDragShorterThanOnePointDoesNothing) {
    model.dragChanged(0.5, 0.5);
    EXPECT_FALSE(model.dragging());
    model.dragEnded();
    EXPECT_EQ(scrubbed.count(), 0);
    EXPECT_DOUBLE_EQ(model.barHeight(), 8);
}

TEST_F(ScrubberModelTest, aDragGrowsTheBarFollowsPlaybackAndSeeksOnRelease) {
    model.dragChanged(30, 0);
    EXPECT_TRUE(model.dragging());
    EXPECT_DOUBLE_EQ(model.barHeight(), 16);
    EXPECT_DOUBLE_EQ(model.fillWidth(), 180);
    model.setTicks(32'000); // playback goes on during the drag
    model.dragChanged(30, 4);
    EXPECT_DOUBLE_EQ(model.fillWidth(), 190);
    model.dragEnded();
    ASSERT_EQ(scrubbed.count(), 1);
    EXPECT_EQ(scrubbed.at(0).at(0).toLongLong(), 38'000);
    EXPECT_FALSE(model.dragging());
    EXPECT_DOUBLE_EQ(model.barHeight(), 8);
    EXPECT_DOUBLE_EQ(model.fillWidth(), 160); // back to the played share
}

TEST_F(ScrubberModelTest, releasingBeyondEitherEndSeeksToTheEnds) {
    model.dragChanged(1'000, 0);
    EXPECT_DOUBLE_EQ(model.fillWidth(), 300);
    model.dragEnded();
    model.dragChanged(-1'000, 0);
    EXPECT_DOUBLE_EQ(model.fillWidth(), 0);
    model.dragEnded();
    ASSERT_EQ(scrubbed.count(), 2);
    EXPECT_EQ(scrubbed.at(0).at(0).toLongLong(), 60'000);
    EXPECT_EQ(scrubbed.at(1).at(0).toLongLong(), 0);
}

TEST(ScrubberModelEmptyTest, withNoLengthTheFillIsOnePointAndAReleaseSeeksToZero) {
    ScrubberModel model;
    model.setBarWidth(300);
    QSignalSpy scrubbed(&model, &ScrubberModel::scrubbing);
    EXPECT_DOUBLE_EQ(model.fillWidth(), 1);
    model.dragChanged(40, 0);
    model.dragEnded();
    ASSERT_EQ(scrubbed.count(), 1);
    EXPECT_EQ(scrubbed.at(0).at(0).toLongLong(), 0);
}

} // namespace
