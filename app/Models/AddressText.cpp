/*
 * Turns text into addresses strictly, finds the extension of an address's path, and gives the
 * encoded text an address is stored as.
 */
#include "app/Models/AddressText.hpp"

std::optional<QUrl> AddressText::parse(const QString& text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // StrictMode makes bad characters fail rather than be corrected.
    QUrl address(text, QUrl::StrictMode);
    if (!address.isValid() || address.isEmpty()) {
        return std::nullopt;
    }
    return address;
}

std::optional<QUrl> AddressText::parse(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    return parse(*text);
}

QString AddressText::pathExtension(const QUrl& address) {
    const QString path = address.path();
    qsizetype end = path.size();
    // For "/films/movie.mkv/" the trailing slash is dropped, the last component is "movie.mkv" and
    // the result is "mkv".
    while (end > 0 && path.at(end - 1) == u'/') {
        --end;
    }
    const QStringView component = QStringView(path).first(end);
    const qsizetype slash = component.lastIndexOf(u'/');
    const QStringView name = component.sliced(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0) {
        return {};
    }
    return name.sliced(dot + 1).toString();
}

QString AddressText::text(const QUrl& address) {
    return address.toString(QUrl::FullyEncoded);
}
