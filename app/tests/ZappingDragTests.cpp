/*
 * Checks ZappingDrag: translation caps a positive drag at 50 and leaves a negative one unchanged,
 * and closesOnRelease closes only on a negative drag past half the width.
 */
#include "app/Views/Player/ZappingDrag.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ZappingDrag, TrailingDragStopsAt50LeadingDragHasNoLimit) {
    EXPECT_EQ(ZappingDrag::translation(200), 50);
    EXPECT_EQ(ZappingDrag::translation(50), 50);
    EXPECT_EQ(ZappingDrag::translation(30), 30);
    EXPECT_EQ(ZappingDrag::translation(-900), -900);
}

TEST(ZappingDrag, ClosesOnlyBeyondHalfTheWidthToTheLeadingSide) {
    struct Case {
        double translation;
        bool closes;
    };
    // At width 320, -160 is exactly half and stays open, while -160.5 closes.
    for (const auto& [translation, closes] : {Case{-160, false}, Case{-160.5, true}, Case{-320, true},
                                              Case{0, false}, Case{50, false}, Case{-159, false}}) {
        EXPECT_EQ(ZappingDrag::closesOnRelease(translation, 320), closes) << translation;
    }
}

} // namespace
