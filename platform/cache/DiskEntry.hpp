#pragma once

#include "platform/cache/Expiry.hpp"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace platform::cache {

// The content of one entry file: the key it was written under (checked on reading, since the file
// name is only the key's hash), its expiry date (absent: never) and the value's JSON.
struct DiskEntry {
    std::string key;
    std::optional<Expiry::TimePoint> expiry;
    nlohmann::json value;

    // UTF-8 JSON text. Bytes of the value that are no valid UTF-8 are replaced by U+FFFD; a key that
    // is no valid UTF-8 is kept exactly (as hexadecimal bytes) so that it still matches on reading.
    std::string encode() const;

    // Throws CacheError (undecodable) when `text` is not an entry in this form.
    static DiskEntry decode(std::string_view text);

    friend bool operator==(const DiskEntry&, const DiskEntry&) = default;
};

} // namespace platform::cache
