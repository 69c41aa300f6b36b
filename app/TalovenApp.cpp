/*
 * Builds and runs the whole app from its platform. The constructor sets up crash reporting,
 * logging, the database and every store in a fixed order. showScene later hands those stores to
 * the QML environment, registers the scheduled programme task and loads the window. Programme
 * updates run once the window is first visible and whenever the scheduler fires, each run going
 * through programmeUpdater. The destructor drops the engine and environment, waits for backend
 * calls, then flushes the log.
 */
#include "app/TalovenApp.hpp"

#include "app/Utilities/ImageResource.hpp"
#include "app/Utilities/ResourceImageProvider.hpp"
#include "app/Utilities/SymbolTable.hpp"
#include "platform/logging/SpdlogSinkAdapter.hpp"

#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>
#include <qcoro/qcoroqml.h>

using platform::logging::LogLevel;
using platform::logging::SourceLocation;

namespace {

constexpr const char* sourceFile = "TalovenApp";

} // namespace

TalovenApp::TalovenApp(AppPlatform platform, QObject* parent)
    : QObject(parent)
    , m_platform(std::move(platform)) {
    // The two reporters are made first, because every later step that reports, such as
    // failInterruptedProcessing, goes through them.
    m_errorReporter = std::make_unique<platform::logging::ErrorReporter>(m_log, *m_platform.crashReporter);
    m_screenReporter = std::make_unique<ScreenReporter>(m_log, *m_errorReporter);
    startCrashReporting();
    startLogging();
    logLocation();

    m_imagePipeline = m_platform.makeImagePipeline();
    m_notificationCenter.emplace(*m_platform.notificationCenter, *m_errorReporter);

    m_defaultServices = std::make_unique<DefaultServices>(m_platform.configuration->lookup());
    m_backend = std::make_shared<AsyncBackend>();

    m_homeStore = std::make_unique<HomeStore>(*m_platform.userDefaults,
                                              QString::fromLatin1(lastOnBoardingSeenKey), m_platform.bundle);
    // The order matters. The stores need the open database, marking interrupted playlists needs
    // the playlist store, and the updater needs the notification center, services and backend made
    // above.
    openDatabase();
    makeDatabaseStores();
    failInterruptedProcessing();
    // This updater is the one handed to the screens through stores(). Launch and scheduled runs
    // each build their own updater.
    m_programmeUpdater = makeProgrammeUpdater();
    // The last store; a cache folder that cannot be made stops the start-up.
    m_channelImageStore = std::make_unique<ChannelImageStore>(m_platform.folders.caches.toStdString());
}

TalovenApp::~TalovenApp() {
    // The engine goes first, so QML no longer reaches the environment when it is dropped next.
    m_engine.reset();
    m_environment.reset();
    // A fetch under way may keep the backend past the app, but its transfer ends with the app.
    m_backend->waitForCalls();
    // Flushed last, so anything logged during the teardown above still reaches the sinks.
    m_log.flush();
}

void TalovenApp::startCrashReporting() {
    m_platform.crashReporter->start(
        platform::crash::CrashReporterOptions::fromSettings(m_platform.configuration->lookup()));
}

void TalovenApp::startLogging() {
    m_log.setLevelMask(platform::logging::defaultLevelMask);
    m_fileLogger = m_platform.makeFileLogger();
    m_log.addSink(std::make_shared<platform::logging::SpdlogSinkAdapter>(m_fileLogger));
    m_log.addSink(m_platform.makeSystemLogger());
    m_messageBridge = std::make_unique<platform::logging::QtMessageBridge>(m_log);
}

void TalovenApp::logLocation() {
    // A missing current file, an empty path or an invalid URL just skips these two log lines.
    const auto current = m_fileLogger->currentLogFile();
    if (!current) {
        return;
    }
    const auto path = QString::fromStdString(current->string());
    const QUrl url(path, QUrl::TolerantMode);
    if (path.isEmpty() || !url.isValid()) {
        return;
    }
    // Keeps the folder part only; for example, "/x/logs/a.log" gives "/x/logs/".
    const auto folder = url.adjusted(QUrl::RemoveFilename).toString();
    m_log.log(LogLevel::info, "logging into: " + folder.toStdString(),
              SourceLocation{sourceFile, "init()", __LINE__});
    m_log.log(LogLevel::info, "current log file: " + path.toStdString(),
              SourceLocation{sourceFile, "init()", __LINE__});
}

void TalovenApp::openDatabase() {
    TVKDB::AppDatabaseSettings settings;
    settings.baseDirectory = m_platform.folders.data.toStdString();
    for (const auto& argument : m_platform.launchArguments) {
        settings.launchArguments.push_back(argument.toStdString());
    }
    settings.sqlTrace = m_platform.sqlTrace;
    // The database may outlive the app (it is process-wide, and a failing start-up destroys the
    // app's logger): it logs through a link that the app cuts when it goes.
    m_databaseLog = std::make_unique<DetachableLog>(m_log);
    settings.log = m_databaseLog->databaseLog();
    settings.traceHandler = m_databaseLog->traceHandler();
    // The platform opens the database with these settings, and AsyncDatabase then owns the result.
    m_database = std::make_unique<AsyncDatabase>(m_platform.openDatabase(std::move(settings)));
}

void TalovenApp::makeDatabaseStores() {
    const auto& services = *m_defaultServices;
    m_playlistStore = std::make_unique<PlaylistStore>(
        *m_database, services.playlistRetriever(), TVKParser::M3UParserResolver{}, services.shareService(),
        *m_backend, PlaylistStoreFolders{m_platform.folders.temporary, m_platform.folders.documents});
    m_sectionStore = std::make_unique<SectionsStore>(*m_database);
    m_authStore = std::make_unique<AuthenticationStore>(m_platform.authenticator, m_log, *m_errorReporter);
    // This helper reaches the screens through stores(); a second one is made for the settings
    // store below.
    m_issueHelper = makeOpenIssueHelper();
    // The settings store's helper is its own, never the one in the environment.
    auto settingsHelper = makeOpenIssueHelper();
    m_settingsStore = std::make_unique<SettingsStore>(services.jiraService(), std::move(settingsHelper),
                                                      *m_backend, m_platform.bundle);
    m_channelsStore = std::make_unique<ChannelsStore>(*m_database, ChannelServiceKey::defaultValue(services));
    m_programmesStore = std::make_unique<ProgrammesStore>(*m_database);
    m_recommStore = std::make_unique<RecommendationStore>(*m_database);
    m_movieInfoStore =
        std::make_unique<MovieInfoStore>(*m_database, MovieServiceKey::defaultValue(services), m_backend,
                                         m_platform.folders.caches.toStdString(), m_log, *m_errorReporter);
}

void TalovenApp::failInterruptedProcessing() {
    // Only while no other instance runs: one still running may be working on its playlists.
    m_instanceLock.emplace(m_platform.folders.data);
    // Without exclusive ownership nothing is marked. With it, a failure while marking is reported
    // rather than thrown, and the lock is downgraded to shared afterwards, so start-up continues
    // either way.
    if (!m_instanceLock->exclusive()) {
        return;
    }
    try {
        m_playlistStore->failInterruptedProcessing();
    } catch (...) {
        m_errorReporter->report(std::current_exception(), "marking interrupted playlists: ", "init()",
                                sourceFile, __LINE__);
    }
    m_instanceLock->share();
}

std::unique_ptr<OpenIssueHelper> TalovenApp::makeOpenIssueHelper() {
    // Uses the file logger's folder when a file logger exists, otherwise the platform's logs
    // folder.
    const std::string logFolder =
        m_fileLogger ? m_fileLogger->folder().string() : m_platform.folders.logs.toStdString();
    return std::make_unique<OpenIssueHelper>(
        *m_database, OpenIssueHelper::Facilities{m_platform.folders.temporary, logFolder,
                                                 platform::logging::RollingFileSink::Options{}.fileNamePrefix,
                                                 *m_platform.deviceInformation, m_log});
}

// Non-owning pointers, valid only while the app holds its stores.
AppStores TalovenApp::stores() const noexcept {
    return AppStores{
        .homeStore = m_homeStore.get(),
        .playlistStore = m_playlistStore.get(),
        .sectionStore = m_sectionStore.get(),
        .authStore = m_authStore.get(),
        .issueHelper = m_issueHelper.get(),
        .settingsStore = m_settingsStore.get(),
        .channelsStore = m_channelsStore.get(),
        .programmesStore = m_programmesStore.get(),
        .recommStore = m_recommStore.get(),
        .movieInfoStore = m_movieInfoStore.get(),
        .programmeUpdater = m_programmeUpdater.get(),
        .channelImageStore = m_channelImageStore.get(),
    };
}

bool TalovenApp::showScene() {
    // Relies on the constructor having built every store, since stores() hands them over as plain
    // pointers.
    m_environment = std::make_unique<AppEnvironment>(*m_defaultServices, stores());
    m_environment->setScreenReporter(m_screenReporter.get());
    m_environment->setBackend(m_backend.get());
    m_environment->setNowPlayingCenter(m_platform.nowPlayingCenter.get());
    m_calendar =
        std::make_unique<platform::calendar::ICalendarFile>(m_platform.folders.data + "/Taloven.ics");
    m_environment->setCalendar(m_calendar.get());
    m_environment->setWebPageOpener(m_platform.webPageOpener.get());
    m_environment->setColorSchemeSource(m_platform.colorSchemeSource.get());
    writeRootEnvironment();

    // Material unless the user asks for another style.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE")) {
        QQuickStyle::setStyle(QStringLiteral("Material"));
    }
    SymbolTable::ensureFontLoaded();
    // Screens receive the results of store operations as QCoro::QmlTask.
    QCoro::Qml::registerTypes();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    // The module's qmldir lies at qrc:/Taloven: "import Taloven" then finds the QML types of every
    // folder, not only the C++ ones.
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_engine->setNetworkAccessManagerFactory(m_imagePipeline.get());
    m_engine->addUrlInterceptor(&m_urlInterceptor);
    // The engine takes ownership of the provider made here with new.
    m_engine->addImageProvider(QString::fromLatin1(ImageResource::providerId), new ResourceImageProvider);
    AppEnvironment::attach(*m_engine, *m_environment);

    // The scheduled task holds only a QPointer to the app, so a run that fires after the app is
    // gone does nothing.
    m_platform.taskScheduler->registerTask(QString::fromLatin1(programmeUpdaterTaskIdentifier),
                                           [self = QPointer<TalovenApp>(this)]() -> QCoro::Task<> {
                                               if (self) {
                                                   co_await self->programmeUpdater();
                                               }
                                           });

    m_engine->load(QUrl(QString::fromLatin1(windowQml)));
    auto* root = window();
    // A failed load leaves no root window: the caller gets false and no update is started.
    if (!root) {
        return false;
    }
    if (root->isVisible()) {
        startLaunchTask();
    } else {
        // When the window is not yet visible, the update waits for it to become visible. Later
        // visibility changes still call startLaunchTask, but its flag makes those calls do
        // nothing.
        connect(root, &QWindow::visibleChanged, this, [this](bool visible) {
            if (visible) {
                startLaunchTask();
            }
        });
    }
    return true;
}

void TalovenApp::writeRootEnvironment() {
    // The very instances the keys give as defaults.
    m_environment->setServiceMapping(ServiceMappingKey::defaultValue(*m_defaultServices));
    m_environment->setServiceEnvironmentMapping(
        ServiceEnvironmentMappingKey::defaultValue(*m_defaultServices));
    m_environment->setChannelService(ChannelServiceKey::defaultValue(*m_defaultServices));
}

void TalovenApp::startLaunchTask() {
    // Ensures a single launch update, however often the window becomes visible.
    if (m_launchTaskStarted) {
        return;
    }
    m_launchTaskStarted = true;
    // Not from inside the window's show: the update starts on the next turn of the event loop.
    QTimer::singleShot(0, this, [this] { programmeUpdater(); });
}

QQuickWindow* TalovenApp::window() const {
    if (!m_engine || m_engine->rootObjects().isEmpty()) {
        return nullptr;
    }
    // Only the first root object counts, and only when it is a QQuickWindow; otherwise this
    // answers null.
    return qobject_cast<QQuickWindow*>(m_engine->rootObjects().constFirst());
}

QCoro::Task<> TalovenApp::programmeUpdater() {
    QPointer<TalovenApp> self(this);
    // A platform-provided update replaces the app's own updater for this run entirely.
    const auto update = m_platform.programmeUpdate;
    QPointer<ProgrammeUpdater> updater;
    try {
        if (update) {
            co_await update();
        } else {
            // A new updater for each run, under the daily gate and without notifications. The app
            // keeps it: the run checks it after each step and stops once the app has gone.
            updater = m_runUpdaters.emplace_back(makeProgrammeUpdater()).get();
            auto run = updater->run(false, true);
            co_await std::move(run);
        }
    } catch (...) {
        // Reported only while the app still exists, because m_errorReporter is one of its members.
        if (self) {
            m_errorReporter->report(std::current_exception(),
                                    "updating programme on background task: ", "programmeUpdater()",
                                    sourceFile, __LINE__);
        }
    }
    // Removes only this run's updater from the list, and only when both the app and the updater
    // survived; other runs' updaters stay.
    if (self && updater) {
        m_runUpdaters.remove_if([&updater](const auto& kept) { return kept.get() == updater; });
    }
}

std::unique_ptr<ProgrammeUpdater> TalovenApp::makeProgrammeUpdater() {
    // Every updater is built from the same database, programme service, notification center,
    // scheduler and backend. Only the instance differs between the stored updater and each run's
    // updater.
    return std::make_unique<ProgrammeUpdater>(
        *m_database, m_defaultServices->programmeService(), *m_notificationCenter,
        ProgrammeUpdater::Facilities{
            m_log, *m_errorReporter, *m_platform.taskScheduler, *m_backend, m_programmeUpdaterRuns, {}});
}
