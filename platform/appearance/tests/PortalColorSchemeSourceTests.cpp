/*
 * Tests PortalColorSchemeSource in two ways: fromPortalValue over a table of variants, and live
 * behaviour against a stub settings portal on a private D-Bus bus. SetUp brings up the
 * application, a bus and the app connection. Each test then starts the portal and the source in
 * the order it needs and drives them through the event loop. settle makes a round trip to the
 * portal as a barrier, so checks after it see every message sent before it. TearDown frees the
 * source before its connection, and the connection before the bus.
 */
#include "PrivateBus.hpp"
#include "SettingsPortalStub.hpp"
#include "TestCoreApplication.hpp"
#include "platform/appearance/PortalColorSchemeSource.hpp"
#include "platform/tests/support/ProcessUntil.hpp"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using platform::appearance::ColorScheme;
using platform::appearance::PortalColorSchemeSource;
using ReadAnswer = SettingsPortalStub::ReadAnswer;

// QString copies of the namespace and key the source matches, used to build calls and signals.
const QString appearance = QString::fromLatin1(PortalColorSchemeSource::appearanceNamespace);
const QString colorSchemeKey = QString::fromLatin1(PortalColorSchemeSource::colorSchemeKey);

QCoreApplication& application() {
    return testCoreApplication("platform_appearance_tests");
}

// Runs the event loop until the condition holds; the bound only stops a broken test.
template <typename Condition>
bool waitFor(Condition condition) {
    return testsupport::processUntil(condition);
}

// Maps a scheme to text, so a failing EXPECT_STREQ prints a readable name instead of an enum
// value.
const char* nameOf(ColorScheme scheme) {
    switch (scheme) {
    case ColorScheme::dark:
        return "dark";
    case ColorScheme::light:
        return "light";
    case ColorScheme::noPreference:
        break;
    }
    return "no preference";
}

// Wraps a value in one QDBusVariant; nesting twice reproduces the shape Read answers with.
QVariant nested(const QVariant& value) {
    return QVariant::fromValue(QDBusVariant(value));
}

// The 64-bit case 0x100000001 must give noPreference. That holds only because the whole value from
// toLongLong is compared, not its low 32 bits, which would read as 1.
TEST(PortalColorSchemeSourceValue, OnlyAnIntegerOneOrTwoIsAScheme) {
    const struct {
        const char* name;
        QVariant value;
        ColorScheme scheme;
    } cases[] = {
        {"1 prefers dark", QVariant(1u), ColorScheme::dark},
        {"2 prefers light", QVariant(2u), ColorScheme::light},
        {"0 has no preference", QVariant(0u), ColorScheme::noPreference},
        {"a value no portal gives", QVariant(3u), ColorScheme::noPreference},
        {"in a variant", nested(QVariant(1u)), ColorScheme::dark},
        {"in a variant in a variant, as Read answers", nested(nested(QVariant(2u))), ColorScheme::light},
        {"a signed integer", QVariant(1), ColorScheme::dark},
        {"a negative integer", QVariant(-1), ColorScheme::noPreference},
        {"a byte", QVariant::fromValue<uchar>(1), ColorScheme::dark},
        {"a 64-bit integer past 32 bits", QVariant::fromValue<qulonglong>(0x100000001ull),
         ColorScheme::noPreference},
        {"a text", QVariant(QStringLiteral("1")), ColorScheme::noPreference},
        {"a text in a variant", nested(QVariant(QStringLiteral("2"))), ColorScheme::noPreference},
        {"a boolean", QVariant(true), ColorScheme::noPreference},
        {"a real number", QVariant(1.0), ColorScheme::noPreference},
        {"nothing", QVariant(), ColorScheme::noPreference},
        {"an empty variant", nested(QVariant()), ColorScheme::noPreference},
    };
    // The case label is streamed into each check so a failure names the input that broke.
    for (const auto& test : cases) {
        EXPECT_STREQ(nameOf(PortalColorSchemeSource::fromPortalValue(test.value)), nameOf(test.scheme))
            << test.name;
    }
}

class PortalOnPrivateBus : public ::testing::Test {
protected:
    // The application must exist before any D-Bus connection. The connection is named app so
    // TearDown can drop it from Qt's registry by that name.
    void SetUp() override {
        application();
        m_bus = std::make_unique<PrivateBus>();
        m_connection.emplace(QDBusConnection::connectToBus(m_bus->address(), QStringLiteral("app")));
        ASSERT_TRUE(m_connection->isConnected());
    }
    // The source unsubscribes in its destructor, so it goes before the connection it uses. The
    // named connection is dropped next, then the portal thread, then the bus both are attached to.
    void TearDown() override {
        m_source.reset();
        m_connection.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("app"));
        m_portal.reset();
        m_bus.reset();
    }

    // Starts the stub thread on the private bus and sets how it answers Read and which value it
    // holds. Tests start the source only after this returns, so its first Read meets the
    // configured answer.
    SettingsPortalThread& startPortal(ReadAnswer answer, const QVariant& colorScheme) {
        m_portal = std::make_unique<SettingsPortalThread>(m_bus->address());
        EXPECT_TRUE(m_portal->registered());
        m_portal->stub().setReadAnswer(answer);
        m_portal->stub().setColorScheme(colorScheme);
        return *m_portal;
    }
    // Constructing the source sends its Read at once, so it is called after startPortal whenever
    // the portal must already be there.
    PortalColorSchemeSource& startSource() {
        m_source = std::make_unique<PortalColorSchemeSource>(*m_connection);
        return *m_source;
    }

    // Once the answer to a call the app sends the portal now has come back, so has every message the
    // portal (or the bus, for a portal that is not there) sent the app before it.
    void settle() {
        // The probe is itself a ReadOne to the portal, which is why tests count one ReadOne that
        // the source never sent.
        auto call = QDBusMessage::createMethodCall(QString::fromLatin1(PortalColorSchemeSource::service),
                                                   QString::fromLatin1(PortalColorSchemeSource::path),
                                                   QString::fromLatin1(PortalColorSchemeSource::interface),
                                                   QStringLiteral("ReadOne"));
        call << appearance << colorSchemeKey;
        QDBusPendingCallWatcher probe(m_connection->asyncCall(call));
        ASSERT_TRUE(waitFor([&] { return probe.isFinished(); }));
        // Processing events once more delivers signals and finished handlers that arrived together
        // with the probe's reply.
        QCoreApplication::processEvents();
    }

    std::unique_ptr<PrivateBus> m_bus;
    std::optional<QDBusConnection> m_connection;
    std::unique_ptr<SettingsPortalThread> m_portal;
    std::unique_ptr<PortalColorSchemeSource> m_source;
};

struct StartCase {
    const char* name;
    ReadAnswer answer;
    QVariant colorScheme;
    ColorScheme scheme;
};

// Each on a bus of its own: a portal that has just left may still hold its name on the bus.
class PortalAtTheStart : public PortalOnPrivateBus, public ::testing::WithParamInterface<StartCase> {};

// Waits until the portal has counted the Read, then settles so the answer has been applied. A
// change signal is expected only when the read yields a scheme, because apply is silent when the
// value equals the initial noPreference. The single ReadOne is settle's probe, which shows no
// fallback was sent.
TEST_P(PortalAtTheStart, TheSchemeIsReadOnce) {
    const auto& test = GetParam();
    startPortal(test.answer, test.colorScheme);
    auto& source = startSource();
    QSignalSpy changes(&source, &PortalColorSchemeSource::colorSchemeChanged);
    ASSERT_TRUE(waitFor([&] { return m_portal->stub().reads() == 1; }));
    settle();
    EXPECT_STREQ(nameOf(source.colorScheme()), nameOf(test.scheme));
    EXPECT_EQ(changes.size(), test.scheme == ColorScheme::noPreference ? 0 : 1);
    EXPECT_EQ(m_portal->stub().readOnes(), 1) << "only the test's own";
}

// notFound is an error other than UnknownMethod, so the source sends no ReadOne and stays at
// noPreference. bare drops the inner variant and still yields dark, since fromPortalValue unwraps
// any depth.
INSTANTIATE_TEST_SUITE_P(
    Answers, PortalAtTheStart,
    ::testing::Values(
        StartCase{"Dark", ReadAnswer::nested, QVariant(1u), ColorScheme::dark},
        StartCase{"Light", ReadAnswer::nested, QVariant(2u), ColorScheme::light},
        StartCase{"DarkWithoutTheInnerVariant", ReadAnswer::bare, QVariant(1u), ColorScheme::dark},
        StartCase{"NoPreference", ReadAnswer::nested, QVariant(0u), ColorScheme::noPreference},
        StartCase{"AValueNoPortalGives", ReadAnswer::nested, QVariant(9u), ColorScheme::noPreference},
        StartCase{"AText", ReadAnswer::nested, QVariant(QStringLiteral("1")), ColorScheme::noPreference},
        StartCase{"APortalWithoutTheSetting", ReadAnswer::notFound, QVariant(1u), ColorScheme::noPreference}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// unknownMethod makes the source fall back to ReadOne. Both counters reach one, and settle is not
// used here.
TEST_F(PortalOnPrivateBus, APortalWithoutReadIsAskedWithReadOne) {
    startPortal(ReadAnswer::unknownMethod, QVariant(1u));
    auto& source = startSource();
    ASSERT_TRUE(waitFor([&] { return source.colorScheme() == ColorScheme::dark; }));
    EXPECT_EQ(m_portal->stub().reads(), 1);
    EXPECT_EQ(m_portal->stub().readOnes(), 1);
}

// held makes the stub keep the Read unanswered. The constructor has already returned with
// noPreference, and the scheme stays there after events run until releaseHeld sends the reply.
TEST_F(PortalOnPrivateBus, TheStartDoesNotWaitForTheAnswer) {
    startPortal(ReadAnswer::held, QVariant(1u));
    auto& source = startSource();
    EXPECT_EQ(source.colorScheme(), ColorScheme::noPreference);
    ASSERT_TRUE(waitFor([&] { return m_portal->stub().reads() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(source.colorScheme(), ColorScheme::noPreference) << "nothing before the answer";
    m_portal->releaseHeld();
    EXPECT_TRUE(waitFor([&] { return source.colorScheme() == ColorScheme::dark; }));
}

TEST_F(PortalOnPrivateBus, ChangesAreFollowed) {
    auto& portal = startPortal(ReadAnswer::nested, QVariant(1u));
    auto& source = startSource();
    ASSERT_TRUE(waitFor([&] { return source.colorScheme() == ColorScheme::dark; }));
    QSignalSpy changes(&source, &PortalColorSchemeSource::colorSchemeChanged);

    portal.change(QVariant(2u));
    ASSERT_TRUE(waitFor([&] { return source.colorScheme() == ColorScheme::light; }));
    EXPECT_EQ(changes.size(), 1);

    // Sending 2 twice and then 0 raises the count by one only, for the move to noPreference,
    // because the repeated 2 equals the current scheme.
    portal.change(QVariant(2u)); // the same again: nothing to announce
    portal.change(QVariant(0u));
    ASSERT_TRUE(waitFor([&] { return source.colorScheme() == ColorScheme::noPreference; }));
    EXPECT_EQ(changes.size(), 2);

    portal.change(QVariant(1u));
    ASSERT_TRUE(waitFor([&] { return source.colorScheme() == ColorScheme::dark; }));
    EXPECT_EQ(changes.size(), 3);
}

TEST_F(PortalOnPrivateBus, OtherSettingsAndOtherSendersAreIgnored) {
    auto& portal = startPortal(ReadAnswer::nested, QVariant(1u));
    auto& source = startSource();
    ASSERT_TRUE(waitFor([&] { return source.colorScheme() == ColorScheme::dark; }));
    QSignalSpy changes(&source, &PortalColorSchemeSource::colorSchemeChanged);

    portal.announce(appearance, QStringLiteral("accent-color"), QVariant(2u));
    portal.announce(QStringLiteral("org.gnome.desktop.interface"), colorSchemeKey, QVariant(2u));
    {
        // Any program on the bus can send the portal's signal; only the portal's own counts.
        auto other = QDBusConnection::connectToBus(m_bus->address(), QStringLiteral("other"));
        ASSERT_TRUE(other.isConnected());
        // The forged signal comes from a connection that does not own the portal's service name.
        // The source subscribed with that name as the sender, so it must not react.
        ASSERT_TRUE(other.send(settingChangedSignal(appearance, colorSchemeKey, QVariant(2u))));
        // Past the bus before the portal's next message.
        QDBusPendingCallWatcher sent(other.asyncCall(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"))));
        ASSERT_TRUE(waitFor([&] { return sent.isFinished(); }));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("other"));
    settle();
    EXPECT_EQ(source.colorScheme(), ColorScheme::dark);
    EXPECT_EQ(changes.size(), 0);
}

// With no portal, both the source's Read and settle's probe fail, but the probe still works as a
// barrier. The subscription made in the constructor still hears a portal that registers later.
TEST_F(PortalOnPrivateBus, NoPortalIsNoPreference) {
    auto& source = startSource();
    QSignalSpy changes(&source, &PortalColorSchemeSource::colorSchemeChanged);
    settle();
    EXPECT_EQ(source.colorScheme(), ColorScheme::noPreference);
    EXPECT_EQ(changes.size(), 0);

    // A portal that starts later is heard from once it changes the setting.
    auto& portal = startPortal(ReadAnswer::nested, QVariant(0u));
    portal.change(QVariant(1u));
    EXPECT_TRUE(waitFor([&] { return source.colorScheme() == ColorScheme::dark; }));
}

// Destroys the source while its Read is pending. The watcher is owned by the source and goes with
// it, so the later reply reaches no handler; the test passes by not crashing.
TEST_F(PortalOnPrivateBus, TheSourceCanGoWithItsReadInFlight) {
    startPortal(ReadAnswer::held, QVariant(1u));
    startSource();
    ASSERT_TRUE(waitFor([&] { return m_portal->stub().reads() == 1; }));
    m_source.reset();
    m_portal->releaseHeld();
    settle();
}

// A connection to a bus path that does not exist never connects. The source must still be built,
// survive a few event-loop turns and stay at noPreference without emitting.
TEST(PortalColorSchemeSource, NoBusIsNoPreference) {
    application();
    auto connection =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("none"));
    {
        PortalColorSchemeSource source(connection);
        QSignalSpy changes(&source, &PortalColorSchemeSource::colorSchemeChanged);
        for (int turn = 0; turn < 5; ++turn) {
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(source.colorScheme(), ColorScheme::noPreference);
        EXPECT_EQ(changes.size(), 0);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("none"));
}

} // namespace
