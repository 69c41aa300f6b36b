/*
 * Holds the out-of-line decoding helpers of ObjectCache. Both throw CacheError of kind
 * undecodable, with the cache name in the message and never the key.
 */
#include "platform/cache/ObjectCache.hpp"

#include "platform/cache/CacheError.hpp"

namespace platform::cache::detail {

const nlohmann::json& objectMember(const nlohmann::json& stored, const std::string& cacheName) {
    if (stored.is_object()) {
        if (const auto member = stored.find("object"); member != stored.end())
            return *member;
    }
    throw CacheError(CacheError::Kind::undecodable, "\"" + cacheName + "\": no \"object\" member");
}

void throwUndecodable(const std::string& cacheName, const std::exception& error) {
    throw CacheError(CacheError::Kind::undecodable, "\"" + cacheName + "\": " + error.what());
}

} // namespace platform::cache::detail
