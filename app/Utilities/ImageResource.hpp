#pragma once

#include <QString>
#include <QUrl>

// The app's own pictures, drawn by ResourceImageProvider and shown through "image://taloven/<name>".
// An optional "?color=<#rrggbb>" tints the line drawings.
struct ImageResource {
    QString name;

    static const ImageResource chromecast;
    static const ImageResource imdb;
    static const ImageResource posterPlaceholder;

    static constexpr const char* providerId = "taloven";

    QUrl url() const;
    QUrl url(const QString& color) const;
};
