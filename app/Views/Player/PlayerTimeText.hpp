#pragma once

#include <QString>
#include <cstdint>

// The overlay's time texts: hours as a plain number, then two-digit minutes and seconds
// ("0:01:05").
namespace PlayerTimeText {

// A whole number of seconds formatted; "--:--:--" when it cannot be shown.
QString format(std::int64_t seconds);
// The elapsed text of a time in milliseconds (rounded toward zero to seconds).
QString elapsed(std::int64_t ticks);
// "-" and the formatted difference of the length's and the time's whole seconds.
QString remaining(std::int64_t ticks, std::int64_t totalTicks);

} // namespace PlayerTimeText
