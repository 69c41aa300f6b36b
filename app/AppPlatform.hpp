#pragma once

#include "app/Utilities/BundleInfo.hpp"
#include "database/AppDatabase.hpp"
#include "platform/appearance/ColorSchemeSource.hpp"
#include "platform/auth/DeviceOwnerAuthenticator.hpp"
#include "platform/crash/CrashReporter.hpp"
#include "platform/device/DeviceInformation.hpp"
#include "platform/folders/AppFolders.hpp"
#include "platform/logging/LogSink.hpp"
#include "platform/logging/RollingFileSink.hpp"
#include "platform/notifications/DelayScheduler.hpp"
#include "platform/notifications/UserNotificationCenter.hpp"
#include "platform/nowplaying/NowPlayingCenter.hpp"
#include "platform/settings/Configuration.hpp"
#include "platform/settings/UserDefaults.hpp"
#include "platform/tasks/BackgroundTaskScheduler.hpp"
#include "platform/web/WebPageOpener.hpp"

#include <QQmlNetworkAccessManagerFactory>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Everything the app needs of the machine, made by its platform layers. The running app uses
// system(); tests and headless runs put doubles and temporary folders in.
struct AppPlatform {
    platform::folders::AppFolders folders;
    std::shared_ptr<const platform::settings::Configuration> configuration;
    BundleInfo bundle;
    QStringList launchArguments;
    // The value of SQL_TRACE when it is set.
    std::optional<std::string> sqlTrace;

    std::unique_ptr<platform::crash::CrashReporter> crashReporter;
    std::function<std::shared_ptr<platform::logging::RollingFileSink>()> makeFileLogger;
    std::function<std::shared_ptr<platform::logging::LogSink>()> makeSystemLogger;
    std::function<std::unique_ptr<QQmlNetworkAccessManagerFactory>()> makeImagePipeline;
    std::unique_ptr<platform::notifications::DelayScheduler> delayScheduler;
    std::unique_ptr<platform::notifications::UserNotificationCenter> notificationCenter;
    std::unique_ptr<platform::settings::UserDefaults> userDefaults;
    std::unique_ptr<platform::tasks::BackgroundTaskScheduler> taskScheduler;
    std::shared_ptr<platform::auth::DeviceOwnerAuthenticator> authenticator;
    // The system's now-playing information and remote commands.
    std::unique_ptr<platform::nowplaying::NowPlayingCenter> nowPlayingCenter;
    // What support requests tell about the machine, and the browser for web pages.
    std::shared_ptr<platform::device::DeviceInformation> deviceInformation;
    std::shared_ptr<platform::web::WebPageOpener> webPageOpener;
    // The desktop's colour scheme, which the window follows; none is no preference.
    std::unique_ptr<platform::appearance::ColorSchemeSource> colorSchemeSource;
    // Opens the database at its place in the start-up; a failure stops the program.
    std::function<TVKDB::AppDatabase(TVKDB::AppDatabaseSettings)> openDatabase;
    // One programme-guide update; none until the updater is part of the app.
    std::function<QCoro::Task<>()> programmeUpdate;

    // The machine's own layers. Needs the application object. Throws platform::folders::FolderError
    // when the app's folders cannot be made.
    static AppPlatform system();
};
