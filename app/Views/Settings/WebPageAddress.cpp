/*
 * Parses the text strictly as a URL and keeps it only when it is valid, http or https, and has a
 * non-empty host.
 */
#include "app/Views/Settings/WebPageAddress.hpp"

namespace WebPageAddress {

std::optional<QUrl> parse(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    const auto scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")) ||
        url.host().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

} // namespace WebPageAddress
