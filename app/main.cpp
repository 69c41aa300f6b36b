/*
 * Starts the app as a single instance: a later launch forwards its link over a local socket and
 * exits, while the first one shows the scene, listens for later links and opens its own.
 */
#include "app/AppPlatform.hpp"
#include "app/Instance/InstanceSocket.hpp"
#include "app/Instance/LinkForwarder.hpp"
#include "app/Instance/LinkReception.hpp"
#include "app/Instance/LinkServer.hpp"
#include "app/TalovenApp.hpp"
#include "app/Views/Home/OpenedUrls.hpp"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <exception>

Q_IMPORT_QML_PLUGIN(TalovenPlugin)

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("taloven"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Taloven"));
    QGuiApplication::setDesktopFileName(QStringLiteral("taloven"));
    // A later start hands its link (taloven %u) to the running instance and ends.
    const auto link = InstanceSocket::launchLink(QGuiApplication::arguments());
    const auto socketPath = InstanceSocket::path();
    // Without a socket path, or when no running instance takes the link, this start becomes the
    // running one.
    if (socketPath && LinkForwarder::forward(*socketPath, link)) {
        return 0;
    }
    try {
        TalovenApp app(AppPlatform::system());
        if (!app.showScene()) {
            return 1;
        }
        LinkServer links;
        // A failed listen is reported but not fatal: the app runs, and only later starts cannot
        // hand their links over.
        if (socketPath && !links.listen(*socketPath)) {
            std::fprintf(stderr, "taloven: later starts cannot reach this one: %s\n",
                         qPrintable(links.errorString()));
        }
        LinkReception::deliverTo(app, links);
        // An empty link means this start carried none, so nothing is opened.
        if (!link.isEmpty()) {
            OpenedUrls::of(*app.engine())->open(link);
        }
        return QGuiApplication::exec();
    } catch (const std::exception& error) {
        // Set-up failures (folders, settings) stop the program with their message.
        std::fprintf(stderr, "taloven: %s\n", error.what());
        return 1;
    }
}
