/*
 * Builds the app for the screenshot tour from a platform that is mostly doubles. The platform is
 * rooted in a temporary folder and pointed at the loopback picture server. On top of it come the
 * demo data, an AppEnvironment wired to the app's services and stores, and a QML engine. The
 * engine loads resources, fetches pictures through the app's pipeline and sees the demo data as a
 * singleton. The destructor ends the engine and then the environment before the remaining members
 * go.
 */
#include "DemoApp.hpp"

#include "app/Utilities/ImageResource.hpp"
#include "app/Utilities/ResourceImageProvider.hpp"
#include "app/Utilities/SymbolTable.hpp"
#include "platform/auth/ScriptedAuthenticator.hpp"
#include "platform/crash/RecordingCrashReporter.hpp"
#include "platform/device/FixedDeviceInformation.hpp"
#include "platform/images/ImagePipeline.hpp"
#include "platform/logging/CapturingSink.hpp"
#include "platform/notifications/ManualDelayScheduler.hpp"
#include "platform/notifications/RecordingNotificationCenter.hpp"
#include "platform/settings/MemoryUserDefaults.hpp"
#include "platform/tasks/InProcessTaskScheduler.hpp"
#include "platform/web/RecordingWebPageOpener.hpp"

#include <qcoro/qcoroqml.h>

namespace {

AppPlatform demoPlatform(const QString& root, const DemoPictureServer& server) {
    AppPlatform platform;
    // The folders are prepared before the loggers and image pipeline below capture their paths.
    platform.folders = platform::folders::AppFolders::under(root);
    platform.folders.prepare();
    // The configuration sends every service call to the picture server's base address with the
    // credential that its picon route checks.
    platform.configuration = std::make_shared<const platform::settings::Configuration>(
        std::map<std::string, std::string, std::less<>>{
            {"TALOVEN_SERVICE_ENV", "local"},
            {"TALOVEN_BASE_URL", server.baseUrl().toStdString()},
            {"TALOVEN_API_CREDENTIAL", DemoPictureServer::credential},
        });
    platform.bundle = BundleInfo{QStringLiteral("1.0"), QStringLiteral("1")};
    platform.launchArguments = {QStringLiteral("taloven_screenshots")};
    platform.crashReporter = std::make_unique<platform::crash::RecordingCrashReporter>();
    // Each factory captures its own copy of the folder path, so it stays valid after this local
    // platform is returned.
    platform.makeFileLogger = [logs = platform.folders.logs.toStdString()] {
        return std::make_shared<platform::logging::RollingFileSink>(
            logs, platform::logging::RollingFileSink::Options{});
    };
    platform.makeSystemLogger = [] {
        return std::make_shared<platform::logging::CapturingSink>();
    };
    platform.makeImagePipeline = [caches = platform.folders.caches] {
        return std::make_unique<platform::images::ImagePipeline>(caches);
    };
    platform.delayScheduler = std::make_unique<platform::notifications::ManualDelayScheduler>();
    platform.notificationCenter = std::make_unique<platform::notifications::RecordingNotificationCenter>();
    platform.userDefaults = std::make_unique<platform::settings::MemoryUserDefaults>();
    platform.taskScheduler = std::make_unique<platform::tasks::InProcessTaskScheduler>();
    platform.authenticator = std::make_shared<platform::auth::ScriptedAuthenticator>();
    platform.deviceInformation = std::make_shared<platform::device::FixedDeviceInformation>(
        platform::device::DeviceDescription{"linux x86_64", std::nullopt, 5, "Debian GNU/Linux 12"});
    platform.webPageOpener = std::make_shared<platform::web::RecordingWebPageOpener>();
    platform.openDatabase = [](TVKDB::AppDatabaseSettings settings) {
        return TVKDB::AppDatabase::open(settings);
    };
    // The programme update does nothing and completes at once.
    platform.programmeUpdate = []() -> QCoro::Task<> {
        co_return;
    };
    return platform;
}

} // namespace

DemoApp::DemoApp() {
    // m_root and m_server are declared before m_app, so the folder path and server address already
    // exist here.
    m_app = std::make_unique<TalovenApp>(demoPlatform(m_root.path(), m_server));
    auto database = m_app->database()->database();
    // The demo content goes into the app's own database.
    m_data = std::make_unique<DemoData>(database, m_server);

    m_environment = std::make_unique<AppEnvironment>(m_app->defaultServices(), m_app->stores());
    m_environment->setServiceMapping(ServiceMappingKey::defaultValue(m_app->defaultServices()));
    m_environment->setServiceEnvironmentMapping(
        ServiceEnvironmentMappingKey::defaultValue(m_app->defaultServices()));
    m_environment->setChannelService(ChannelServiceKey::defaultValue(m_app->defaultServices()));
    m_environment->setScreenReporter(&m_app->screenReporter());
    m_environment->setBackend(&m_app->backend());
    m_environment->setColorSchemeSource(&m_colorScheme);
    // The reminders' editor opens over a calendar of the tour's own.
    m_calendar = std::make_unique<platform::calendar::ICalendarFile>(m_root.filePath("Taloven.ics"));
    m_environment->setCalendar(m_calendar.get());

    // The symbol font and QCoro's QML types are registered before the engine exists.
    SymbolTable::ensureFontLoaded();
    QCoro::Qml::registerTypes();
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_engine->setNetworkAccessManagerFactory(m_app->imagePipeline());
    m_engine->addUrlInterceptor(&m_urlInterceptor);
    // The engine takes ownership of the provider, hence the bare new.
    m_engine->addImageProvider(QString::fromLatin1(ImageResource::providerId), new ResourceImageProvider);
    AppEnvironment::attach(*m_engine, *m_environment);
    qmlRegisterSingletonInstance("TalovenDemo", 1, 0, "Demo", m_data.get());
}

DemoApp::~DemoApp() {
    // Resetting here ends the environment while the calendar it was given still exists; by member
    // order alone the calendar would be destroyed first.
    m_engine.reset();
    m_environment.reset();
}
