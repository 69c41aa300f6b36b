#include "platform/images/PictureAddress.hpp"

namespace platform::images {

bool isLoadablePicture(const QUrl& url) {
    const auto scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

} // namespace platform::images
