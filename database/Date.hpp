#pragma once

#include <chrono>

namespace TVKDB {

// A point in time, UTC, in microseconds since 1970-01-01. Unlike the system clock's nanosecond time
// points it reaches 0001-01-01 (and far beyond), which the tick form starts from.
using Date = std::chrono::sys_time<std::chrono::microseconds>;

} // namespace TVKDB
