#include "platform/images/PictureUrlInterceptor.hpp"

namespace platform::images {

QUrl PictureUrlInterceptor::intercept(const QUrl& url, DataType type) {
    if (type != UrlString) {
        return url; // QML documents, scripts and module files of the app itself
    }
    const auto scheme = url.scheme();
    if (scheme == QLatin1String("file") || scheme == QLatin1String("data")) {
        return {};
    }
    return url;
}

} // namespace platform::images
