#pragma once

#include "DemoData.hpp"
#include "DemoPictureServer.hpp"
#include "app/Environment/AppEnvironment.hpp"
#include "app/TalovenApp.hpp"
#include "platform/appearance/ScriptedColorSchemeSource.hpp"
#include "platform/calendar/ICalendarFile.hpp"
#include "platform/images/PictureUrlInterceptor.hpp"

#include <QQmlEngine>
#include <QTemporaryDir>
#include <memory>

// The app as the tour shows it: TalovenApp over doubles of the platform in a temporary folder, its
// backend and pictures on the loopback DemoPictureServer, the demo content in its database, and one
// QML engine with the app's image pipeline and an AppEnvironment of all its stores, whose desktop
// colour scheme the tour sets. Main thread only.
class DemoApp {
public:
    DemoApp();
    ~DemoApp();

    QQmlEngine& engine() { return *m_engine; }
    // The desktop's colour scheme, which the tour's windows follow as the app's window does.
    void setColorScheme(platform::appearance::ColorScheme scheme) { m_colorScheme.setColorScheme(scheme); }

private:
    QTemporaryDir m_root;
    DemoPictureServer m_server;
    std::unique_ptr<TalovenApp> m_app;
    std::unique_ptr<DemoData> m_data;
    platform::appearance::ScriptedColorSchemeSource m_colorScheme;
    std::unique_ptr<AppEnvironment> m_environment;
    std::unique_ptr<platform::calendar::ICalendarFile> m_calendar;
    platform::images::PictureUrlInterceptor m_urlInterceptor;
    std::unique_ptr<QQmlEngine> m_engine;
};
