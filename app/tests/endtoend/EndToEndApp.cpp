#include "EndToEndApp.hpp"

#include "app/Instance/InstanceSocket.hpp"
#include "app/Instance/LinkReception.hpp"
#include "app/tests/support/BuildPaths.hpp"
#include "platform/media/VlcInstance.hpp"
#include "support/TestApplication.hpp"

#include <QDir>
#include <QLoggingCategory>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// The app's QML module, for every test that starts the app.
Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace endtoend {

namespace {

// Also makes the application object, which the platform's parts need.
std::map<std::string, std::string, std::less<>> settingsFor(const LoopbackWorld& world,
                                                            const EndToEndApp::Options& options) {
    testsupport::application();
    std::map<std::string, std::string, std::less<>> settings{
        {"TALOVEN_SERVICE_ENV", "local"},
        {"TALOVEN_BASE_URL", world.baseUrl()},
        {"TALOVEN_JIRA_URL", world.trackerUrl()},
        // "api:test" and "jira:test": requests carry them, as in production.
        {"TALOVEN_API_CREDENTIAL", "YXBpOnRlc3Q="},
        {"TALOVEN_JIRA_CREDENTIAL", "amlyYTp0ZXN0"},
    };
    for (const auto& [key, value] : options.settings) {
        settings.insert_or_assign(key, value);
    }
    return settings;
}

} // namespace

EndToEndApp::EndToEndApp(LoopbackWorld& world)
    : EndToEndApp(world, Options{}) {}

EndToEndApp::EndToEndApp(LoopbackWorld& world, Options options)
    : m_world(world)
    , m_platform(settingsFor(world, options)) {
    // The link socket lives in this app's own runtime folder.
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        m_previousRuntime = qgetenv("XDG_RUNTIME_DIR");
    }
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    // libVLC's own chatter stays out of the test's output.
    QLoggingCategory::setFilterRules(QStringLiteral("taloven.vlc.debug=false"));
    // Made first with the dummy audio output: the player takes the shared instance.
    m_vlc = platform::media::VlcInstance::shared({QStringLiteral("--aout=dummy")});

    auto parts = m_platform.make();
    parts.programmeUpdate = nullptr; // the app's own updater
    m_app = std::make_unique<TalovenApp>(std::move(parts));
    if (options.bulletinSeen) {
        m_platform.markBulletinSeen();
    }
    if (!m_app->showScene() || !m_app->window()) {
        for (const auto& line : logLines()) {
            ADD_FAILURE() << line;
        }
        return;
    }
    auto& window = *m_app->window();
    window.resize(options.windowSize);
    m_driver = std::make_unique<WindowDriver>(window);
    WindowDriver::waitUntil([&] { return window.isExposed() && window.size() == options.windowSize; });

    // As the running app does: later starts hand their links over the socket in the runtime folder.
    m_links = std::make_unique<LinkServer>();
    const auto socket = InstanceSocket::path();
    if (!socket || !m_links->listen(*socket)) {
        ADD_FAILURE() << "later starts cannot reach the app: " << m_links->errorString().toStdString();
        return;
    }
    LinkReception::deliverTo(*m_app, *m_links);
    m_started = true;
}

EndToEndApp::~EndToEndApp() {
    m_links.reset();
    m_driver.reset();
    m_app.reset();
    // Players stop on the instance's own thread; let them end before the next test.
    if (m_vlc) {
        m_vlc->waitForQueuedJobs();
    }
    m_vlc.reset();
    if (m_previousRuntime) {
        qputenv("XDG_RUNTIME_DIR", *m_previousRuntime);
    } else {
        qunsetenv("XDG_RUNTIME_DIR");
    }
}

EndToEndApp::LaterStart EndToEndApp::startAgain(const QStringList& arguments) {
    const QDir home(QDir(m_platform.root()).filePath(QStringLiteral("later-start")));
    home.mkpath(QStringLiteral("."));
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    // Were it to start up instead of handing over, it would do so in folders of its own.
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess later;
    later.setProcessEnvironment(environment);
    later.start(testsupport::appProgram(), arguments);
    LaterStart result;
    if (!later.waitForStarted(WindowDriver::defaultTimeout)) {
        result.standardError = later.errorString();
        return result;
    }
    // The event loop keeps running meanwhile: the running app reads the link as it arrives.
    result.ended = WindowDriver::waitUntil([&] { return later.state() == QProcess::NotRunning; },
                                           WindowDriver::defaultTimeout);
    if (!result.ended) {
        later.kill();
        later.waitForFinished();
    }
    result.exitCode = later.exitStatus() == QProcess::NormalExit ? later.exitCode() : -1;
    result.standardError = QString::fromLocal8Bit(later.readAllStandardError());
    return result;
}

std::vector<std::string> EndToEndApp::logLines() {
    m_app->log().flush();
    std::vector<std::string> lines;
    for (const auto& record : m_platform.systemLog->records()) {
        lines.push_back(record.source.file + " | " + record.source.function + " | " + record.text);
    }
    return lines;
}

} // namespace endtoend
