/*
 * Lists the processing states of a playlist with fixed integer raw values and registers them with
 * EnumCases, so that rows decode through fromRawValue. It also gives each case its name as text.
 */
#pragma once

#include "database/RawValue.hpp"

#include <array>
#include <string_view>

namespace TVKDB {

// Where a playlist's last download and import stands; stored as its integer raw value.
enum class PlaylistProcesingState {
    // These numbers are what the rows hold: changing one makes existing rows decode to another
    // case or to none.
    none = 0,
    error = 1,
    processing = 2,
    reloading = 3,
    downloading = 4,
    retrieving = 5,
    saving = 6,
    parsing = 7,
};

template <>
struct EnumCases<PlaylistProcesingState> {
    // fromRawValue searches only this array, so a case left out reads back as no value.
    static constexpr std::array<PlaylistProcesingState, 8> all{
        PlaylistProcesingState::none,        PlaylistProcesingState::error,
        PlaylistProcesingState::processing,  PlaylistProcesingState::reloading,
        PlaylistProcesingState::downloading, PlaylistProcesingState::retrieving,
        PlaylistProcesingState::saving,      PlaylistProcesingState::parsing};
};

// The case name, as written in the code ("none").
constexpr std::string_view caseName(PlaylistProcesingState value) {
    switch (value) {
    case PlaylistProcesingState::none:
        return "none";
    case PlaylistProcesingState::error:
        return "error";
    case PlaylistProcesingState::processing:
        return "processing";
    case PlaylistProcesingState::reloading:
        return "reloading";
    case PlaylistProcesingState::downloading:
        return "downloading";
    case PlaylistProcesingState::retrieving:
        return "retrieving";
    case PlaylistProcesingState::saving:
        return "saving";
    case PlaylistProcesingState::parsing:
        return "parsing";
    }
    // Reached only for a value outside the listed cases, which gives an empty name.
    return {};
}

} // namespace TVKDB
