/*
 * Formats whole seconds as plain hours followed by two-digit minutes and seconds, with a leading
 * minus for negative values. The millisecond helpers truncate toward zero before formatting.
 */
#include "app/Views/Player/PlayerTimeText.hpp"

#include <limits>

namespace PlayerTimeText {

QString format(std::int64_t seconds) {
    // The only value whose magnitude has no representation.
    if (seconds == std::numeric_limits<std::int64_t>::min())
        return QStringLiteral("--:--:--");
    const bool negative = seconds < 0;
    const auto magnitude = negative ? -seconds : seconds;
    return QStringLiteral("%1%2:%3:%4")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / 3600)
        .arg(magnitude / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

QString elapsed(std::int64_t ticks) {
    return format(ticks / 1000);
}

QString remaining(std::int64_t ticks, std::int64_t totalTicks) {
    // Each value is truncated to whole seconds before subtracting, so a time of 65999 ms in a
    // length of 125000 ms gives 125 - 65 = 60 and "-0:01:00".
    return QStringLiteral("-") + format(totalTicks / 1000 - ticks / 1000);
}

} // namespace PlayerTimeText
