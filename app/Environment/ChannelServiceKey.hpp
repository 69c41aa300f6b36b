#pragma once

#include "app/Environment/DefaultServices.hpp"

// The environment value "channelService": channel pictures.
struct ChannelServiceKey {
    using Value = std::shared_ptr<const TVKAPI::ChannelService>;
    static Value defaultValue(const DefaultServices& defaults) { return defaults.channelService(); }
};
