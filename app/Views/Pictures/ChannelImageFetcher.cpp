/*
 * Hands a fetcher made in QML its services from the engine's AppEnvironment, and turns a service's
 * text into an absolute picture address.
 */
#include "app/Views/Pictures/ChannelImageFetcher.hpp"

#include "app/Environment/AppEnvironment.hpp"

#include <QQmlEngine>

void ChannelImageFetcher::classBegin() {
    if (auto* environment = AppEnvironment::of(qmlEngine(this))) {
        takeEnvironment(*environment);
    }
}

std::optional<QUrl> pictureAddress(const QString& text) {
    // StrictMode makes malformed text invalid instead of tolerating it, so such text yields none.
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid() || url.isRelative()) {
        return std::nullopt;
    }
    return url;
}
