#pragma once

namespace platform::cache {

// What a read does with an entry whose expiry date has passed.
enum class ExpiryPolicy {
    enforced,   // the read answers "not found" and removes the entry from both levels
    keepExpired // the read answers the entry whatever its expiry; nothing is removed
};

} // namespace platform::cache
