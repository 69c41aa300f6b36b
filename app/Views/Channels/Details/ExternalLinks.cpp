/*
 * Turns text from the backend into outside addresses. It gives none for anything that is not an
 * http or https page with a host, or not an IMDb id made of "tt" and digits.
 */
#include "app/Views/Channels/Details/ExternalLinks.hpp"

#include <algorithm>

std::optional<QUrl> ExternalLinks::webPage(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    const auto scheme = url.scheme(); // QUrl keeps schemes in lower case
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

std::optional<QUrl> ExternalLinks::imdbTitlePage(const std::optional<QString>& imdbId) {
    // An id needs "tt" and at least one more character, so "tt" alone is refused, while "tt123"
    // goes on to the digit check.
    if (!imdbId || imdbId->size() < 3 || !imdbId->startsWith(QLatin1String("tt"))) {
        return std::nullopt;
    }
    const auto digits = QStringView(*imdbId).mid(2);
    const auto isDigit = [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    };
    if (!std::all_of(digits.begin(), digits.end(), isDigit)) {
        return std::nullopt;
    }
    return QUrl(QStringLiteral("https://www.imdb.com/title/") + *imdbId);
}
