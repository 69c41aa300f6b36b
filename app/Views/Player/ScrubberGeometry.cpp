/*
 * Pure functions behind ScrubberModel. They give the played share of the width at rest, the same
 * share shifted by a drag, and the time a dragged fill maps back to.
 */
#include "app/Views/Player/ScrubberGeometry.hpp"

#include <algorithm>
#include <cmath>

namespace ScrubberGeometry {

namespace {

double playedShare(std::int64_t ticks, std::int64_t totalTicks) {
    // No guard: a total of 0 gives infinity or NaN, which each caller checks.
    return static_cast<double>(ticks) / static_cast<double>(totalTicks);
}

} // namespace

double restingFillWidth(std::int64_t ticks, std::int64_t totalTicks, double width) {
    const double fill = playedShare(ticks, totalTicks) * width;
    if (!std::isfinite(fill))
        return std::min(1.0, std::max(width, 0.0));
    // 30000 of 120000 ms played on 200 points gives 50. Using max(width, 1.0) keeps clamp's bounds
    // ordered when the width is below 1.
    return std::clamp(fill, 1.0, std::max(width, 1.0));
}

double draggingFillWidth(double translationX, std::int64_t ticks, std::int64_t totalTicks, double width) {
    const double fill = translationX + playedShare(ticks, totalTicks) * width;
    if (std::isnan(fill))
        return 0;
    // Capped at the width first and then at 0, so a negative width gives 0.
    return std::max(std::min(fill, width), 0.0);
}

std::int64_t releaseTicks(double fillWidth, double width, std::int64_t totalTicks) {
    // Flooring the width at 1 avoids dividing by 0. For example, a fill of 50 on 200 points over
    // 120000 ms gives 30000.
    const double ticks = fillWidth / std::max(width, 1.0) * static_cast<double>(totalTicks);
    if (!std::isfinite(ticks))
        return 0;
    return static_cast<std::int64_t>(ticks);
}

} // namespace ScrubberGeometry
