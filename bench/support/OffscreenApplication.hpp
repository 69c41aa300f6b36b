#pragma once

// The application of an offscreen screen benchmark: offscreen unless QT_QPA_PLATFORM names another
// platform, Qt's messages silenced (the pictures' failures are expected there: nothing serves them),
// and the app's style and symbol font.

#include "app/Utilities/SymbolTable.hpp"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QString>

namespace benchsupport {

class OffscreenApplication {
public:
    // `argc` must outlive the application, as QGuiApplication asks.
    OffscreenApplication(int& argc, char** argv)
        : m_offscreen(offscreenUnlessSet())
        , m_application(argc, argv) {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        QQuickStyle::setStyle(QStringLiteral("Material"));
        SymbolTable::ensureFontLoaded();
    }
    OffscreenApplication(const OffscreenApplication&) = delete;
    OffscreenApplication& operator=(const OffscreenApplication&) = delete;

private:
    // Runs before the application is made, which reads the platform's name.
    static bool offscreenUnlessSet() {
        if (qgetenv("QT_QPA_PLATFORM").isEmpty()) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        return true;
    }

    bool m_offscreen;
    QGuiApplication m_application;
};

} // namespace benchsupport
