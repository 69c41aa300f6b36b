/*
 * Builds an AppPlatform out of test doubles rooted in a temporary folder. make() gives ownership
 * of each double to the platform but keeps a raw pointer in a public member, so tests can inspect
 * or script it afterwards. Every recorder and factory captures the same shared journal. Each event
 * they log therefore lands in the list that journal() copies out, even after the platform has been
 * moved away.
 */
#include "TestPlatform.hpp"

#include "app/TalovenApp.hpp"
#include "platform/images/ImagePipeline.hpp"
#include "platform/notifications/ManualDelayScheduler.hpp"

namespace testsupport {

TestPlatform::TestPlatform(std::map<std::string, std::string, std::less<>> settings)
    : m_settings(std::move(settings)) {}

AppPlatform TestPlatform::make() {
    AppPlatform platform;
    // Every folder sits under m_root, so all files the app writes stay inside the temporary
    // directory.
    platform.folders = platform::folders::AppFolders::under(m_root.path());
    platform.folders.prepare();
    platform.configuration = std::make_shared<const platform::settings::Configuration>(m_settings);
    platform.bundle = BundleInfo{QStringLiteral("2.0"), QStringLiteral("15")};
    platform.launchArguments = {QStringLiteral("taloven")};

    // Copied into each lambda below; the shared pointer keeps the journal alive as long as any
    // factory or observer holds it.
    auto journal = m_journal;
    auto crash = std::make_unique<platform::crash::RecordingCrashReporter>();
    crash->setObserver([journal](const char* event) { journal->emplace_back(event); });
    crashReporter = crash.get();
    platform.crashReporter = std::move(crash);

    // The factories run only when the app calls them, so a journal entry marks that moment, not
    // the call to make().
    platform.makeFileLogger = [journal, logs = platform.folders.logs.toStdString()] {
        journal->emplace_back("file logger made");
        return std::make_shared<platform::logging::RollingFileSink>(
            logs, platform::logging::RollingFileSink::Options{});
    };
    // Each call returns the same systemLog sink, so a test reads what was logged through it.
    platform.makeSystemLogger = [journal, sink = systemLog] {
        journal->emplace_back("system logger made");
        return sink;
    };
    platform.makeImagePipeline = [journal, caches = platform.folders.caches] {
        journal->emplace_back("image pipeline made");
        return std::make_unique<platform::images::ImagePipeline>(caches);
    };
    platform.delayScheduler = std::make_unique<platform::notifications::ManualDelayScheduler>();
    auto center = std::make_unique<platform::notifications::RecordingNotificationCenter>();
    center->setObserver([journal](const char* event) { journal->emplace_back(event); });
    notifications = center.get();
    platform.notificationCenter = std::move(center);

    auto defaults = std::make_unique<platform::settings::MemoryUserDefaults>();
    userDefaults = defaults.get();
    platform.userDefaults = std::move(defaults);
    auto scheduler = std::make_unique<platform::tasks::InProcessTaskScheduler>();
    taskScheduler = scheduler.get();
    platform.taskScheduler = std::move(scheduler);
    platform.authenticator = authenticator;
    auto nowPlayingCenter = std::make_unique<platform::nowplaying::RecordingNowPlayingCenter>();
    nowPlaying = nowPlayingCenter.get();
    platform.nowPlayingCenter = std::move(nowPlayingCenter);
    platform.deviceInformation = deviceInformation;
    platform.webPageOpener = webPageOpener;
    auto scheme = std::make_unique<platform::appearance::ScriptedColorSchemeSource>();
    colorScheme = scheme.get();
    platform.colorSchemeSource = std::move(scheme);

    platform.openDatabase = [journal](TVKDB::AppDatabaseSettings settings) {
        journal->emplace_back("database opened");
        return TVKDB::AppDatabase::open(settings);
    };
    // Captures this, so it reads the programmeUpdate member at each call; a test may set or change
    // it after make(). With the member empty, the task finishes at once.
    platform.programmeUpdate = [this]() -> QCoro::Task<> {
        if (programmeUpdate) {
            co_await programmeUpdate();
        }
    };
    return platform;
}

void TestPlatform::markBulletinSeen() {
    // Writes "2.0.15", the bundle version "2.0" and build "15" from make() joined by a dot.
    // userDefaults is null until make() has run.
    userDefaults->setString(QString::fromLatin1(TalovenApp::lastOnBoardingSeenKey), QStringLiteral("2.0.15"));
}

} // namespace testsupport
