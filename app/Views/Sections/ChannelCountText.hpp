#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The count line of a section row: the count, a blank and "channel" agreeing with it in English
// ("1 channel", "0 channels", "125 channels"). No count reads as 0. Both forms are translatable.
QString channelCountText(std::optional<std::int64_t> count);
