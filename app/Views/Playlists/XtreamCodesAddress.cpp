/*
 * Builds an Xtream Codes panel's M3U download address from a base address and a login.
 */
#include "app/Views/Playlists/XtreamCodesAddress.hpp"

#include <QUrl>

namespace {

QString encoded(const QString& text) {
    // The default exclusions leave only unreserved characters plain, so "&" becomes "%26".
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

QString XtreamCodesAddress::build(const QString& baseURL, const QString& username, const QString& password) {
    QString base = baseURL;
    while (base.endsWith(u'/')) {
        base.chop(1);
    }
    return base + QStringLiteral("/get.php?username=") + encoded(username) + QStringLiteral("&password=") +
           encoded(password) + QStringLiteral("&type=m3u_plus&output=ts");
}
