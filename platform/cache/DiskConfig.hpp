#pragma once

#include "platform/cache/Expiry.hpp"

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform::cache {

// The disk level: the entries live in the folder `directory / name`, made (owner-only) when missing.
struct DiskConfig {
    std::string name;                // one plain folder name, e.g. "movie-info-storage"
    std::filesystem::path directory; // where the named folder lies: the user's cache folder
    Expiry expiry = Expiry::never(); // for writes that give no expiry of their own
    std::uintmax_t maxSize = 0;      // bytes of entry files; 0 means no limit, past it the oldest go
};

} // namespace platform::cache
