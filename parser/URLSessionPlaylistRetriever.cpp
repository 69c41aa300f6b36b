/*
 * Each playlist is downloaded with a new platform FileDownloader; nothing here catches, so its
 * exceptions reach the caller unchanged.
 */
#include "parser/URLSessionPlaylistRetriever.hpp"

#include "platform/http/FileDownloader.hpp"

namespace TVKParser {

void URLSessionPlaylistRetriever::retrieve(const std::string& url,
                                           const std::filesystem::path& destination) const {
    platform::http::FileDownloader().download(url, destination);
}

} // namespace TVKParser
