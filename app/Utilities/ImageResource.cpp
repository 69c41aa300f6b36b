/*
 * Turns each named picture into a URL under the app's image provider, with an optional colour
 * query.
 */
#include "app/Utilities/ImageResource.hpp"

#include <QUrlQuery>

const ImageResource ImageResource::chromecast{QStringLiteral("Chromecast")};
const ImageResource ImageResource::imdb{QStringLiteral("Imdb")};
const ImageResource ImageResource::posterPlaceholder{QStringLiteral("PosterPlaceholder")};

QUrl ImageResource::url() const {
    return QUrl(QStringLiteral("image://%1/%2").arg(QLatin1String(providerId), name));
}

QUrl ImageResource::url(const QString& color) const {
    auto address = url();
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("color"), color);
    address.setQuery(query);
    return address;
}
