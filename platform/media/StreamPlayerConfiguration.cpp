/*
 * Builds configurations from an address alone and checks whether that address can be played.
 */
#include "platform/media/StreamPlayerConfiguration.hpp"

namespace platform::media {

StreamPlayerConfiguration StreamPlayerConfiguration::fromAddress(const QUrl& url) {
    StreamPlayerConfiguration configuration;
    configuration.url = url;
    return configuration;
}

bool StreamPlayerConfiguration::hasPlayableAddress() const {
    return url.isValid() && !url.isRelative() && !url.scheme().isEmpty();
}

} // namespace platform::media
