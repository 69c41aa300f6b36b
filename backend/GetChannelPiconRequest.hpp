#pragma once

#include <string>

namespace TVKAPI {

// Names the channel whose picture is asked for: its indexable name, the key under which the
// backend keeps its picture and its guide data.
struct GetChannelPiconRequest {
    std::string channel;

    bool operator==(const GetChannelPiconRequest&) const = default;
};

} // namespace TVKAPI
