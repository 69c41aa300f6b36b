#pragma once

#include <chrono>

namespace TVKAPI {

// A point in time as the backend's records carry it: whole seconds, UTC.
using Date = std::chrono::sys_seconds;

} // namespace TVKAPI
