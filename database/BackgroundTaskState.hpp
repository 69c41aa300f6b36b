#pragma once

#include "database/RawValue.hpp"

#include <array>
#include <string_view>

namespace TVKDB {

// How a background job's last run stands; stored as its integer raw value.
enum class BackgroundTaskState {
    idle = 0,
    running = 1,
    error = 2,
};

template <>
struct EnumCases<BackgroundTaskState> {
    static constexpr std::array<BackgroundTaskState, 3> all{
        BackgroundTaskState::idle, BackgroundTaskState::running, BackgroundTaskState::error};
};

// The case name, as written in the code ("idle").
constexpr std::string_view caseName(BackgroundTaskState value) {
    switch (value) {
    case BackgroundTaskState::idle:
        return "idle";
    case BackgroundTaskState::running:
        return "running";
    case BackgroundTaskState::error:
        return "error";
    }
    return {};
}

} // namespace TVKDB
