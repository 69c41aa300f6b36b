#include "app/AppPlatform.hpp"
#include "app/TalovenApp.hpp"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <exception>

Q_IMPORT_QML_PLUGIN(TalovenPlugin)

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("taloven"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Taloven"));
    QGuiApplication::setDesktopFileName(QStringLiteral("taloven"));
    try {
        TalovenApp app(AppPlatform::system());
        if (!app.showScene()) {
            return 1;
        }
        return QGuiApplication::exec();
    } catch (const std::exception& error) {
        // Set-up failures (folders, settings) stop the program with their message.
        std::fprintf(stderr, "taloven: %s\n", error.what());
        return 1;
    }
}
