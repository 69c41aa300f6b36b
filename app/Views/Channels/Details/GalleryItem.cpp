/*
 * Converts a gallery group to and from the variant map that QML reads, under the keys imageURLs,
 * menuName and menuSystemImage. It also builds the detail screens' two groups with translated menu
 * names.
 */
#include "app/Views/Channels/Details/GalleryItem.hpp"

#include <QCoreApplication>

QVariantMap GalleryItem::toVariant() const {
    return {{QStringLiteral("imageURLs"), imageURLs},
            {QStringLiteral("menuName"), menuName},
            {QStringLiteral("menuSystemImage"), menuSystemImage}};
}

GalleryItem GalleryItem::fromVariant(const QVariant& value) {
    // A value that is not a map, or a map that lacks a key, gives an empty list or string for that
    // field instead of failing.
    const auto map = value.toMap();
    return {map.value(QStringLiteral("imageURLs")).toStringList(),
            map.value(QStringLiteral("menuName")).toString(),
            map.value(QStringLiteral("menuSystemImage")).toString()};
}

QVariantList GalleryItem::detailGroups(const QStringList& posters, const QStringList& backdrops) {
    // Both groups are made even when their lists are empty, posters first, so the menu always has
    // the same two entries in the same order.
    return {
        GalleryItem{posters, QCoreApplication::translate("GalleryItem", "Posters"), QStringLiteral("photo")}
            .toVariant(),
        GalleryItem{backdrops, QCoreApplication::translate("GalleryItem", "Backdrop"),
                    QStringLiteral("photo.on.rectangle.angled")}
            .toVariant()};
}
