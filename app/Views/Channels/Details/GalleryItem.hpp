#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// One group of the image gallery: its image addresses in display order and its menu entry.
struct GalleryItem {
    QStringList imageURLs;
    QString menuName;
    QString menuSystemImage;

    friend bool operator==(const GalleryItem&, const GalleryItem&) = default;

    QVariantMap toVariant() const;
    static GalleryItem fromVariant(const QVariant& value);
    // The detail screens' two groups, "Posters" and "Backdrop", always both.
    static QVariantList detailGroups(const QStringList& posters, const QStringList& backdrops);
};
