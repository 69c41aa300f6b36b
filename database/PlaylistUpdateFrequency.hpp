#pragma once

#include "database/RawValue.hpp"

#include <array>
#include <string_view>

namespace TVKDB {

// How often a playlist is to be refreshed; stored as its integer raw value.
enum class PlaylistUpdateFrequency {
    daily = 0,
    weekly = 1,
    montly = 2,
};

template <>
struct EnumCases<PlaylistUpdateFrequency> {
    static constexpr std::array<PlaylistUpdateFrequency, 3> all{
        PlaylistUpdateFrequency::daily, PlaylistUpdateFrequency::weekly, PlaylistUpdateFrequency::montly};
};

// The case name, as written in the code ("daily").
constexpr std::string_view caseName(PlaylistUpdateFrequency value) {
    switch (value) {
    case PlaylistUpdateFrequency::daily:
        return "daily";
    case PlaylistUpdateFrequency::weekly:
        return "weekly";
    case PlaylistUpdateFrequency::montly:
        return "montly";
    }
    return {};
}

} // namespace TVKDB
