#pragma once

#include "app/AppPlatform.hpp"
#include "app/Async/AsyncBackend.hpp"
#include "app/Async/AsyncDatabase.hpp"
#include "app/DetachableLog.hpp"
#include "app/Environment/AppEnvironment.hpp"
#include "app/Environment/DefaultServices.hpp"
#include "app/Instance/InstanceLock.hpp"
#include "app/OpenIssueHelper.hpp"
#include "app/ProgrammeUpdater.hpp"
#include "app/ProgrammeUpdaterRuns.hpp"
#include "app/Stores/AuthenticationStore.hpp"
#include "app/Stores/ChannelImageStore.hpp"
#include "app/Stores/ChannelsStore.hpp"
#include "app/Stores/HomeStore.hpp"
#include "app/Stores/MovieInfoStore.hpp"
#include "app/Stores/PlaylistStore.hpp"
#include "app/Stores/ProgrammesStore.hpp"
#include "app/Stores/RecommendationStore.hpp"
#include "app/Stores/SectionsStore.hpp"
#include "app/Stores/SettingsStore.hpp"
#include "app/TalovenNotificationCenter.hpp"
#include "app/Views/Screen/ScreenReporter.hpp"
#include "platform/calendar/ICalendarFile.hpp"
#include "platform/images/PictureUrlInterceptor.hpp"
#include "platform/logging/ErrorReporter.hpp"
#include "platform/logging/LogCenter.hpp"
#include "platform/logging/QtMessageBridge.hpp"

#include <QObject>
#include <QPointer>
#include <list>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QQmlApplicationEngine;
class QQuickWindow;

// The app: its construction is the start-up (crash reporting, logging, image pipeline,
// notifications, the stores with the database opened just before the first that needs it), and
// showScene() puts up the window and registers the background refresh. The stores live as long as
// the app. Main thread only.
class TalovenApp : public QObject {
    Q_OBJECT
public:
    static constexpr const char* programmeUpdaterTaskIdentifier = "ProgrammeUpdater";
    static constexpr const char* lastOnBoardingSeenKey = "lastOnBoardingSeen";
    static constexpr const char* windowQml = "qrc:/Taloven/Main.qml";

    explicit TalovenApp(AppPlatform platform, QObject* parent = nullptr);
    ~TalovenApp() override;

    // The scene: the one window with the root content, the launch update once the window first
    // shows, and the handler of the background refresh task. Returns false when the window's QML
    // cannot be loaded.
    bool showScene();

    // One programme-guide update of the launch or the background task. Never throws: a failure is
    // reported and logged, and the next launch or background run tries again.
    QCoro::Task<> programmeUpdater();

    platform::logging::LogCenter& log() noexcept { return m_log; }
    const platform::logging::ErrorReporter& errorReporter() const noexcept { return *m_errorReporter; }
    const ScreenReporter& screenReporter() const noexcept { return *m_screenReporter; }
    const AppPlatform& platform() const noexcept { return m_platform; }
    const DefaultServices& defaultServices() const noexcept { return *m_defaultServices; }
    const TalovenNotificationCenter& notificationCenter() const noexcept { return *m_notificationCenter; }
    const std::shared_ptr<platform::logging::RollingFileSink>& fileLogger() const noexcept {
        return m_fileLogger;
    }
    QQmlNetworkAccessManagerFactory* imagePipeline() const noexcept { return m_imagePipeline.get(); }
    AsyncDatabase* database() const noexcept { return m_database.get(); }
    AsyncBackend& backend() noexcept { return *m_backend; }
    HomeStore* homeStore() const noexcept { return m_homeStore.get(); }
    PlaylistStore* playlistStore() const noexcept { return m_playlistStore.get(); }
    SectionsStore* sectionStore() const noexcept { return m_sectionStore.get(); }
    AuthenticationStore* authStore() const noexcept { return m_authStore.get(); }
    OpenIssueHelper* issueHelper() const noexcept { return m_issueHelper.get(); }
    SettingsStore* settingsStore() const noexcept { return m_settingsStore.get(); }
    ChannelsStore* channelsStore() const noexcept { return m_channelsStore.get(); }
    ProgrammesStore* programmesStore() const noexcept { return m_programmesStore.get(); }
    RecommendationStore* recommStore() const noexcept { return m_recommStore.get(); }
    MovieInfoStore* movieInfoStore() const noexcept { return m_movieInfoStore.get(); }
    ChannelImageStore* channelImageStore() const noexcept { return m_channelImageStore.get(); }
    // Every store, as the environment holds them.
    AppStores stores() const noexcept;
    // The app's own updater, the one the playlists screen runs.
    ProgrammeUpdater* storedProgrammeUpdater() const noexcept { return m_programmeUpdater.get(); }
    AppEnvironment* environment() const noexcept { return m_environment.get(); }
    QQmlApplicationEngine* engine() const noexcept { return m_engine.get(); }
    QQuickWindow* window() const;

private:
    void startCrashReporting();
    void startLogging();
    void logLocation();
    void openDatabase();
    void makeDatabaseStores();
    void failInterruptedProcessing();
    std::unique_ptr<OpenIssueHelper> makeOpenIssueHelper();
    void writeRootEnvironment();
    void startLaunchTask();
    std::unique_ptr<ProgrammeUpdater> makeProgrammeUpdater();

    AppPlatform m_platform;
    // Held while the app lives, from the start-up on, so that no later start ends this one's work.
    std::optional<InstanceLock> m_instanceLock;
    platform::logging::LogCenter m_log;
    std::unique_ptr<platform::logging::ErrorReporter> m_errorReporter;
    std::unique_ptr<ScreenReporter> m_screenReporter;
    std::shared_ptr<platform::logging::RollingFileSink> m_fileLogger;
    std::unique_ptr<platform::logging::QtMessageBridge> m_messageBridge;
    std::unique_ptr<QQmlNetworkAccessManagerFactory> m_imagePipeline;
    std::optional<TalovenNotificationCenter> m_notificationCenter;
    std::unique_ptr<DefaultServices> m_defaultServices;
    // Shared with the film-information fetches, which may outlive the app.
    std::shared_ptr<AsyncBackend> m_backend;

    std::unique_ptr<HomeStore> m_homeStore;
    std::unique_ptr<DetachableLog> m_databaseLog;
    std::unique_ptr<AsyncDatabase> m_database;
    std::unique_ptr<PlaylistStore> m_playlistStore;
    std::unique_ptr<SectionsStore> m_sectionStore;
    std::unique_ptr<AuthenticationStore> m_authStore;
    std::unique_ptr<OpenIssueHelper> m_issueHelper;
    std::unique_ptr<SettingsStore> m_settingsStore;
    std::unique_ptr<ChannelsStore> m_channelsStore;
    std::unique_ptr<ProgrammesStore> m_programmesStore;
    std::unique_ptr<RecommendationStore> m_recommStore;
    std::unique_ptr<MovieInfoStore> m_movieInfoStore;
    // Shared by every updater the app makes, so that their runs never overlap.
    ProgrammeUpdaterRuns m_programmeUpdaterRuns;
    std::unique_ptr<ProgrammeUpdater> m_programmeUpdater;
    // The updaters of the launch and background runs under way. They go with the app, before what
    // they use, so that a run still waiting for the backend then stops at its next step.
    std::list<std::unique_ptr<ProgrammeUpdater>> m_runUpdaters;
    std::unique_ptr<ChannelImageStore> m_channelImageStore;
    // The reminders' calendar: "Taloven.ics" in the data folder.
    std::unique_ptr<platform::calendar::ICalendarFile> m_calendar;

    std::unique_ptr<AppEnvironment> m_environment;
    // Outlives the engine, which does not own it.
    platform::images::PictureUrlInterceptor m_urlInterceptor;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    bool m_launchTaskStarted = false;
};
