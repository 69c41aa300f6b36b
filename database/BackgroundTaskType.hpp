#pragma once

#include "database/RawValue.hpp"

#include <array>
#include <string_view>

namespace TVKDB {

// Which recurring background job a task record keeps; stored as its integer raw value.
enum class BackgroundTaskType {
    programmeUpdate = 0,
    programmeSectionUpdate = 1,
};

template <>
struct EnumCases<BackgroundTaskType> {
    static constexpr std::array<BackgroundTaskType, 2> all{BackgroundTaskType::programmeUpdate,
                                                           BackgroundTaskType::programmeSectionUpdate};
};

// The case name, as written in the code ("programmeUpdate").
constexpr std::string_view caseName(BackgroundTaskType value) {
    switch (value) {
    case BackgroundTaskType::programmeUpdate:
        return "programmeUpdate";
    case BackgroundTaskType::programmeSectionUpdate:
        return "programmeSectionUpdate";
    }
    return {};
}

} // namespace TVKDB
