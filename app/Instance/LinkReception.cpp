/*
 * Each received link shows, raises and activates the app's window, then is opened when not empty.
 */
#include "app/Instance/LinkReception.hpp"

#include "app/Instance/LinkServer.hpp"
#include "app/TalovenApp.hpp"
#include "app/Views/Home/OpenedUrls.hpp"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace LinkReception {

void deliverTo(TalovenApp& app, LinkServer& links) {
    auto* urls = OpenedUrls::of(*app.engine());
    // The connection ends with links or urls; app, captured by reference, must outlive it.
    QObject::connect(&links, &LinkServer::linkReceived, urls, [&app, urls](const QString& url) {
        if (auto* window = app.window()) {
            window->show();
            window->raise();
            window->requestActivate();
        }
        if (!url.isEmpty()) {
            urls->open(url);
        }
    });
}

} // namespace LinkReception
