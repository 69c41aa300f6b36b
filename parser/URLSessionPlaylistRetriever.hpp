#pragma once

#include "parser/PlaylistRetriever.hpp"

namespace TVKParser {

// Downloads playlists over http and https with the app's HTTP layer. Stateless and thread-safe.
class URLSessionPlaylistRetriever final : public PlaylistRetriever {
public:
    // Throws platform::http::HttpError: an answer outside 2xx is a failure (badStatus with the status),
    // so that an error page never becomes the playlist.
    void retrieve(const std::string& url, const std::filesystem::path& destination) const override;
};

} // namespace TVKParser
