/*
 * A per-engine QML singleton that relays each opened URL as the opened signal.
 */
#include "app/Views/Home/OpenedUrls.hpp"

#include <QQmlEngine>

OpenedUrls::OpenedUrls(QObject* parent)
    : QObject(parent) {}

OpenedUrls* OpenedUrls::of(QQmlEngine& engine) {
    return engine.singletonInstance<OpenedUrls*>(qmlTypeId("Taloven", 1, 0, "OpenedUrls"));
}

void OpenedUrls::open(const QString& url) {
    emit opened(url);
}
