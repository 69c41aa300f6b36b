#pragma once

// The zapping strip's horizontal drag: it follows the finger to the leading side without limit and
// at most 50 points to the trailing side; released further left than half its width it closes.
// Either way it springs back to 0 afterwards.
struct ZappingDrag {
    static constexpr double minimumDistance = 10;
    static constexpr double trailingLimit = 50;

    static double translation(double dragTranslation);
    static bool closesOnRelease(double translation, double width);
};
