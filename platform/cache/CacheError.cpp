/*
 * Builds the message of each CacheError from a fixed phrase for its kind, followed by an optional
 * detail.
 */
#include "platform/cache/CacheError.hpp"

namespace platform::cache {

namespace {
std::string compose(CacheError::Kind kind, const std::string& detail) {
    std::string text = CacheError::kindName(kind);
    // Example: notFound with the detail "movies" gives: cache entry not found: movies. An empty
    // detail leaves only the phrase.
    if (!detail.empty()) {
        text += ": ";
        text += detail;
    }
    return text;
}
} // namespace

CacheError::CacheError(Kind kind, std::string detail)
    : std::runtime_error(compose(kind, detail))
    , m_kind(kind) {}

const char* CacheError::kindName(Kind kind) noexcept {
    switch (kind) {
    case Kind::notFound:
        return "cache entry not found";
    case Kind::undecodable:
        return "cache entry cannot be decoded";
    case Kind::keyMismatch:
        return "cache entry belongs to another key";
    case Kind::io:
        return "cache file system error";
    case Kind::invalidConfiguration:
        return "invalid cache configuration";
    }
    // Reached only for a value outside the listed kinds, such as one cast from an integer.
    return "unknown cache error";
}

} // namespace platform::cache
