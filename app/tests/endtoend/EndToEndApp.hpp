#pragma once

#include "LoopbackWorld.hpp"
#include "WindowDriver.hpp"
#include "app/Instance/LinkServer.hpp"
#include "app/TalovenApp.hpp"
#include "support/TestPlatform.hpp"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform::media {
class VlcInstance;
}

namespace endtoend {

// The app as it starts (TalovenApp with its stores, environment and HomeView window), its folders
// under a temporary root and its services pointed at the world: the backend, the tracker, and
// through them pictures and guide data. Only what this machine lacks is a double (the test
// platform's authenticator, notification and now-playing centres, web opener, device facts). The
// window shows offscreen at a desktop size; the news bulletin of this version counts as seen unless
// asked otherwise. Like the running app it listens for later starts' links in its own runtime
// folder. Main thread only; one at a time.
class EndToEndApp {
public:
    struct Options {
        QSize windowSize{1200, 800};
        // Settings added to (or replacing) the world's addresses.
        std::map<std::string, std::string, std::less<>> settings;
        bool bulletinSeen = true;
    };

    explicit EndToEndApp(LoopbackWorld& world);
    EndToEndApp(LoopbackWorld& world, Options options);
    ~EndToEndApp();
    EndToEndApp(const EndToEndApp&) = delete;
    EndToEndApp& operator=(const EndToEndApp&) = delete;

    // False (with the log's lines as failures) when the window did not come up.
    bool started() const { return m_started; }

    TalovenApp& app() { return *m_app; }
    testsupport::TestPlatform& platform() { return m_platform; }
    WindowDriver& driver() { return *m_driver; }
    QQuickWindow& window() { return *m_app->window(); }
    LoopbackWorld& world() { return m_world; }
    // The temporary root of the app's folders.
    QString root() const { return m_platform.root(); }
    // The runtime folder holding the link socket ($XDG_RUNTIME_DIR of this app and its later starts).
    QString runtimeFolder() const { return m_runtime.path(); }

    // Reads from the app's database on its pool, waiting for the answer.
    template <typename Read>
    auto read(Read reading) {
        return m_app->database()->database().read(std::move(reading));
    }

    // Starts the real app's program a second time, as the desktop does for a link (`taloven <link>`),
    // with this app's runtime folder and folders of its own; waits for it to end.
    struct LaterStart {
        bool ended = false;
        int exitCode = -1;
        QString standardError;
    };
    LaterStart startAgain(const QStringList& arguments);

    // The log's lines so far (all levels the app writes), one "file | function | text" each.
    std::vector<std::string> logLines();

private:
    LoopbackWorld& m_world;
    QTemporaryDir m_runtime;
    std::optional<QByteArray> m_previousRuntime;
    testsupport::TestPlatform m_platform;
    std::shared_ptr<platform::media::VlcInstance> m_vlc;
    std::unique_ptr<TalovenApp> m_app;
    std::unique_ptr<WindowDriver> m_driver;
    std::unique_ptr<LinkServer> m_links;
    bool m_started = false;
};

} // namespace endtoend
