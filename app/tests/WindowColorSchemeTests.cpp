/*
 * Checks that the app's window follows the desktop's colour scheme, read over D-Bus from a
 * settings portal stub on a private bus. The fixture starts the bus and a connection to it,
 * optionally a portal thread holding a chosen scheme, and then the app with a
 * PortalColorSchemeSource over that connection. Tests change the portal's scheme and poll until
 * the window looks dark or light. Looks are judged from both the window's background colour and
 * the mean lightness of a grabbed frame, so a themed background over unthemed content does not
 * pass. TearDown releases the parts in the reverse of their start order.
 */
#include "PrivateBus.hpp"
#include "SettingsPortalStub.hpp"
#include "app/TalovenApp.hpp"
#include "platform/appearance/PortalColorSchemeSource.hpp"
#include "platform/tests/support/ProcessUntil.hpp"
#include "support/TestApplication.hpp"
#include "support/TestPlatform.hpp"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QImage>
#include <QQuickWindow>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using platform::appearance::ColorScheme;
using platform::appearance::PortalColorSchemeSource;
using platform::logging::LogLevel;

using testsupport::processUntil;

// The mean lightness of what the window shows, from 0 (black) to 1 (white).
double shownLightness(QQuickWindow& window) {
    // Samples every eighth pixel in each direction; a grab with no pixels returns -1, which
    // looksOf never counts as dark or light.
    const auto picture = window.grabWindow();
    double sum = 0;
    int samples = 0;
    for (int y = 0; y < picture.height(); y += 8) {
        for (int x = 0; x < picture.width(); x += 8) {
            sum += picture.pixelColor(x, y).lightnessF();
            ++samples;
        }
    }
    return samples == 0 ? -1 : sum / samples;
}

enum class Looks { dark, light };

const char* nameOf(Looks looks) {
    return looks == Looks::dark ? "dark" : "light";
}

// Its background, and most of what it shows.
std::optional<Looks> looksOf(QQuickWindow& window) {
    const double background = window.color().lightnessF();
    const double shown = shownLightness(window);
    // Dark needs both values under 0.4, and light needs both over 0.6; anything in between gives
    // nullopt, so becomes keeps waiting through a half-changed frame.
    if (background < 0.4 && shown >= 0 && shown < 0.4) {
        return Looks::dark;
    }
    if (background > 0.6 && shown > 0.6) {
        return Looks::light;
    }
    return std::nullopt;
}

// The app's window over a stand-in of the desktop's settings portal on a private bus: the app
// reads the colour scheme from it as it does from the desktop's.
class WindowFollowsTheDesktopsScheme : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::application();
        m_bus = std::make_unique<PrivateBus>();
        // The connection is named app, so TearDown can disconnect that name after dropping its
        // last copy.
        m_connection.emplace(QDBusConnection::connectToBus(m_bus->address(), QStringLiteral("app")));
        ASSERT_TRUE(m_connection->isConnected());
    }
    void TearDown() override {
        // The app goes first because it holds the connection through its colour scheme source; the
        // connection copy is dropped before the name is disconnected, and the portal thread goes
        // before the bus it runs on.
        m_app.reset();
        m_connection.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("app"));
        m_portal.reset();
        m_bus.reset();
    }

    // As the tests show, 1 is read as dark, 2 as light and 0 as no preference.
    SettingsPortalThread& startPortal(unsigned colorScheme) {
        m_portal = std::make_unique<SettingsPortalThread>(m_bus->address());
        EXPECT_TRUE(m_portal->registered());
        m_portal->stub().setColorScheme(colorScheme);
        return *m_portal;
    }
    QQuickWindow& startApp() {
        auto parts = m_platform.make();
        m_platform.markBulletinSeen();
        // Replaces the platform's colour scheme source, so the app asks the stub portal on the
        // private bus.
        parts.colorSchemeSource = std::make_unique<PortalColorSchemeSource>(*m_connection);
        m_app = std::make_unique<TalovenApp>(std::move(parts));
        EXPECT_TRUE(m_app->showScene());
        return *m_app->window();
    }
    bool becomes(QQuickWindow& window, Looks looks) {
        // Processes events until the window shows the wanted look; on a timeout it reports the
        // background and the mean lightness, to tell which of the two was off.
        const bool became = processUntil([&] { return looksOf(window) == looks; });
        if (!became) {
            ADD_FAILURE() << "the window is not " << nameOf(looks) << ": background "
                          << window.color().name().toStdString() << ", mean lightness "
                          << shownLightness(window);
        }
        return became;
    }
    // Every answer the bus or the portal sent the app before the answer to a call sent now is in.
    void settle() {
        auto call = QDBusMessage::createMethodCall(QString::fromLatin1(PortalColorSchemeSource::service),
                                                   QString::fromLatin1(PortalColorSchemeSource::path),
                                                   QString::fromLatin1(PortalColorSchemeSource::interface),
                                                   QStringLiteral("ReadOne"));
        call << QString::fromLatin1(PortalColorSchemeSource::appearanceNamespace)
             << QString::fromLatin1(PortalColorSchemeSource::colorSchemeKey);
        QDBusPendingCallWatcher probe(m_connection->asyncCall(call));
        ASSERT_TRUE(processUntil([&] { return probe.isFinished(); }));
        // After the probe finishes, one more round of events lets the app handle those earlier
        // answers before the test checks its state.
        QCoreApplication::processEvents();
    }

    testsupport::TestPlatform m_platform;
    std::unique_ptr<PrivateBus> m_bus;
    std::optional<QDBusConnection> m_connection;
    std::unique_ptr<SettingsPortalThread> m_portal;
    std::unique_ptr<TalovenApp> m_app;
};

TEST_F(WindowFollowsTheDesktopsScheme, DarkFromTheStartThenLightOnceTheDesktopChanges) {
    // Scheme 1 makes the environment Dark and the window dark; the change to 2 and back must each
    // be followed while the app runs.
    auto& portal = startPortal(1);
    auto& window = startApp();
    ASSERT_TRUE(becomes(window, Looks::dark));
    EXPECT_EQ(m_app->environment()->colorScheme(), AppEnvironment::ColorScheme::Dark);

    portal.change(2u);
    ASSERT_TRUE(becomes(window, Looks::light));
    EXPECT_EQ(m_app->environment()->colorScheme(), AppEnvironment::ColorScheme::Light);

    portal.change(1u);
    EXPECT_TRUE(becomes(window, Looks::dark));
}

// Without a portal, or with no preference, the window keeps the platform's palette (light here),
// and nothing is shown or logged.
TEST_F(WindowFollowsTheDesktopsScheme, NoPortalLeavesThePlatformsPalette) {
    auto& window = startApp();
    // No portal is running, so settle waits until the app's failed read has come back before
    // NoPreference is checked.
    settle();
    EXPECT_EQ(m_app->environment()->colorScheme(), AppEnvironment::ColorScheme::NoPreference);
    EXPECT_TRUE(becomes(window, Looks::light));
    m_app->log().flush();
    for (const auto& record : m_platform.systemLog->records()) {
        EXPECT_NE(record.level, LogLevel::error) << record.text;
        EXPECT_NE(record.level, LogLevel::warning) << record.text;
    }
}

TEST_F(WindowFollowsTheDesktopsScheme, NoPreferenceAfterDarkGivesThePlatformsPaletteBack) {
    auto& portal = startPortal(0);
    auto& window = startApp();
    // Waits until the app's single read has reached the portal, then settles until the
    // no-preference answer has been handled.
    ASSERT_TRUE(processUntil([&] { return m_portal->stub().reads() == 1; }));
    settle();
    EXPECT_EQ(m_app->environment()->colorScheme(), AppEnvironment::ColorScheme::NoPreference);
    EXPECT_TRUE(becomes(window, Looks::light));

    portal.change(1u);
    ASSERT_TRUE(becomes(window, Looks::dark));
    // Going back to no preference after dark must restore the light platform palette rather than
    // keep the dark one.
    portal.change(0u);
    EXPECT_TRUE(becomes(window, Looks::light));
    EXPECT_EQ(m_app->environment()->colorScheme(), AppEnvironment::ColorScheme::NoPreference);
}

} // namespace
