#pragma once

#include <filesystem>
#include <string>

namespace TVKParser {

// Downloads a playlist from its remote address into a local file.
class PlaylistRetriever {
public:
    virtual ~PlaylistRetriever() = default;

    // Synchronous; the app runs it on a worker thread. On success the destination holds the body;
    // on failure it throws and creates no destination file.
    virtual void retrieve(const std::string& url, const std::filesystem::path& destination) const = 0;
};

} // namespace TVKParser
