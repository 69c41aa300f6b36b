#pragma once

#include <stdexcept>
#include <string>

namespace platform::cache {

// A failure of the object cache. The message names the cache and, for entries, the entry's file,
// never the key: keys come from playlists.
class CacheError : public std::runtime_error {
public:
    enum class Kind {
        notFound,             // the key has no entry (or it expired)
        undecodable,          // an entry exists but its content cannot be read as an entry or value
        keyMismatch,          // the entry file under the key's name holds another key
        io,                   // the file system refused: folder creation, reading, writing, removal
        invalidConfiguration, // a cache name that is no plain folder name, or no directory
    };

    CacheError(Kind kind, std::string detail);

    Kind kind() const noexcept { return m_kind; }
    bool isNotFound() const noexcept { return m_kind == Kind::notFound; }

    static const char* kindName(Kind kind) noexcept;

private:
    Kind m_kind;
};

} // namespace platform::cache
