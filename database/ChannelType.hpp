#pragma once

#include "database/RawValue.hpp"

#include <array>
#include <string_view>

namespace TVKDB {

// The kind of a playlist entry; stored as its integer raw value.
enum class ChannelType {
    live = 0,
    vod = 1,
    tvSerie = 2,
};

template <>
struct EnumCases<ChannelType> {
    static constexpr std::array<ChannelType, 3> all{ChannelType::live, ChannelType::vod,
                                                    ChannelType::tvSerie};
};

// The case name, as written in the code ("live").
constexpr std::string_view caseName(ChannelType value) {
    switch (value) {
    case ChannelType::live:
        return "live";
    case ChannelType::vod:
        return "vod";
    case ChannelType::tvSerie:
        return "tvSerie";
    }
    return {};
}

// The label under which the app shows the kind.
constexpr std::string_view description(ChannelType value) {
    switch (value) {
    case ChannelType::live:
        return "Live";
    case ChannelType::vod:
        return "Movies";
    case ChannelType::tvSerie:
        return "Tv Series";
    }
    return {};
}

} // namespace TVKDB
