#pragma once

#include "DemoData.hpp"
#include "DemoPictureServer.hpp"
#include "app/Environment/AppEnvironment.hpp"
#include "app/TalovenApp.hpp"
#include "platform/calendar/ICalendarFile.hpp"
#include "platform/images/PictureUrlInterceptor.hpp"

#include <QQmlEngine>
#include <QTemporaryDir>
#include <memory>

// The app as the tour shows it: TalovenApp over doubles of the platform in a temporary folder, its
// backend and pictures on the loopback DemoPictureServer, the demo content in its database, and one
// QML engine with the app's image pipeline and an AppEnvironment of all its stores. Main thread only.
class DemoApp {
public:
    DemoApp();
    ~DemoApp();

    QQmlEngine& engine() { return *m_engine; }

private:
    QTemporaryDir m_root;
    DemoPictureServer m_server;
    std::unique_ptr<TalovenApp> m_app;
    std::unique_ptr<DemoData> m_data;
    std::unique_ptr<AppEnvironment> m_environment;
    std::unique_ptr<platform::calendar::ICalendarFile> m_calendar;
    platform::images::PictureUrlInterceptor m_urlInterceptor;
    std::unique_ptr<QQmlEngine> m_engine;
};
