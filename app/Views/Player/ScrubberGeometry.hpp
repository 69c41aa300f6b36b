#pragma once

#include <cstdint>

// The scrubber's arithmetic, in points and milliseconds.
namespace ScrubberGeometry {

// The fill at rest: the played share of the width, at least 1 point (also when the share is
// undefined, as with a length of 0), at most the width.
double restingFillWidth(std::int64_t ticks, std::int64_t totalTicks, double width);
// The fill while dragging: the drag's horizontal translation plus the played share of the width,
// limited to the width and then to 0 from below; an undefined result is 0.
double draggingFillWidth(double translationX, std::int64_t ticks, std::int64_t totalTicks, double width);
// The time chosen on release: the fill's share of the width (at least 1 point) of the length,
// truncated toward zero.
std::int64_t releaseTicks(double fillWidth, double width, std::int64_t totalTicks);

} // namespace ScrubberGeometry
