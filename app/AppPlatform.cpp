/*
 * Assembles the running app's AppPlatform from the desktop. It makes and prepares the standard
 * folders and reads the configuration from the process environment and a file in the config
 * folder. It then builds each platform layer on disk paths or on the D-Bus session and system
 * buses. Loggers and the image pipeline are left as factories that copy the paths they need, so
 * they can be called after this function returns. A layer that takes another by reference is built
 * after it.
 */
#include "app/AppPlatform.hpp"

#include "platform/appearance/PortalColorSchemeSource.hpp"
#include "platform/auth/PolkitAuthenticator.hpp"
#include "platform/crash/DiskCrashReporter.hpp"
#include "platform/device/SystemDeviceInformation.hpp"
#include "platform/images/ImagePipeline.hpp"
#include "platform/logging/SystemLogSink.hpp"
#include "platform/notifications/FreedesktopNotificationCenter.hpp"
#include "platform/notifications/TimerDelayScheduler.hpp"
#include "platform/nowplaying/MprisNowPlayingCenter.hpp"
#include "platform/settings/SettingsUserDefaults.hpp"
#include "platform/tasks/InProcessTaskScheduler.hpp"
#include "platform/web/DesktopWebPageOpener.hpp"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QProcessEnvironment>

AppPlatform AppPlatform::system() {
    AppPlatform platform;
    platform.folders = platform::folders::AppFolders::standard();
    // Creates the folders before anything below writes into them; a failure throws out of system()
    // before any layer is built.
    platform.folders.prepare();
    const auto environment = QProcessEnvironment::systemEnvironment();
    platform.configuration = std::make_shared<const platform::settings::Configuration>(
        environment, QDir(platform.folders.config).filePath(QStringLiteral("taloven.conf")));
    platform.bundle = BundleInfo::main();
    platform.launchArguments = QCoreApplication::arguments();
    // contains() tells a set but empty SQL_TRACE from an unset one, so sqlTrace stays none only
    // when the variable is absent.
    if (environment.contains(QStringLiteral("SQL_TRACE"))) {
        platform.sqlTrace = environment.value(QStringLiteral("SQL_TRACE")).toStdString();
    }

    platform.crashReporter = std::make_unique<platform::crash::DiskCrashReporter>(
        QDir(platform.folders.data).filePath(QStringLiteral("CrashReports")).toStdString(),
        platform.bundle.appVersionText().toStdString());
    // The path is copied into the lambda as a std::string, so the factory never refers to this
    // local platform object.
    platform.makeFileLogger = [logs = platform.folders.logs.toStdString()] {
        return std::make_shared<platform::logging::RollingFileSink>(
            logs, platform::logging::RollingFileSink::Options{});
    };
    platform.makeSystemLogger = [] {
        return platform::logging::makeSystemLogSink("taloven");
    };
    platform.makeImagePipeline = [caches = platform.folders.caches] {
        return std::make_unique<platform::images::ImagePipeline>(caches);
    };
    platform.delayScheduler = std::make_unique<platform::notifications::TimerDelayScheduler>();
    // Holds a reference to the scheduler's heap object, which stays put when the struct is moved
    // out on return, so delayScheduler is built first.
    platform.notificationCenter = std::make_unique<platform::notifications::FreedesktopNotificationCenter>(
        QDBusConnection::sessionBus(), *platform.delayScheduler);
    platform.userDefaults = std::make_unique<platform::settings::SettingsUserDefaults>(
        QDir(platform.folders.config).filePath(QStringLiteral("defaults.conf")));
    platform.taskScheduler = std::make_unique<platform::tasks::InProcessTaskScheduler>();
    platform.deviceInformation =
        std::make_shared<platform::device::SystemDeviceInformation>(*platform.userDefaults);
    platform.webPageOpener = std::make_shared<platform::web::DesktopWebPageOpener>();
    platform.authenticator =
        std::make_shared<platform::auth::PolkitAuthenticator>(QDBusConnection::systemBus());
    platform.nowPlayingCenter =
        std::make_unique<platform::nowplaying::MprisNowPlayingCenter>(QDBusConnection::sessionBus());
    // Asked now, so that the answer is likely in before the window shows.
    platform.colorSchemeSource =
        std::make_unique<platform::appearance::PortalColorSchemeSource>(QDBusConnection::sessionBus());
    // Configures the process-wide database before fetching it; the AppDatabase returned is the
    // shared one.
    platform.openDatabase = [](TVKDB::AppDatabaseSettings settings) {
        TVKDB::AppDatabase::configureShared(std::move(settings));
        return TVKDB::AppDatabase::shared();
    };
    return platform;
}
