/*
 * Tests FreedesktopNotificationCenter against a stub notification service on a private D-Bus bus,
 * with a manual scheduler so each test decides when triggers fire. The fixture starts the bus,
 * runs the stub on its own thread, connects a named client and builds the centre with a foreground
 * flag the test can flip. Each test waits on the event loop for the stub's record of calls rather
 * than sleeping. Two tests without the fixture cover a bus with no service and no bus at all.
 */
#include "NotificationServerStub.hpp"
#include "PrivateBus.hpp"
#include "TestCoreApplication.hpp"
#include "platform/notifications/FreedesktopNotificationCenter.hpp"
#include "platform/notifications/ManualDelayScheduler.hpp"
#include "platform/notifications/NotificationError.hpp"
#include "platform/notifications/NotificationOptions.hpp"
#include "platform/tests/support/ProcessUntil.hpp"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using namespace platform::notifications;

QCoreApplication& application() {
    return testCoreApplication("platform_notifications_tests");
}

// Runs the event loop until the condition holds; the bound only stops a broken test.
template <typename Condition>
bool waitFor(Condition condition) {
    return testsupport::processUntil(condition);
}

// Always answers the same options and counts its calls, so a test can tell whether the centre
// asked it.
class FixedDelegate final : public NotificationCenterDelegate {
public:
    explicit FixedDelegate(unsigned options)
        : m_options(options) {}
    unsigned willPresent(const NotificationRequest&) override {
        ++calls;
        return m_options;
    }
    int calls = 0;

private:
    unsigned m_options;
};

class NotificationsOnPrivateBus : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        m_bus = std::make_unique<PrivateBus>();
        m_stub = std::make_unique<StubThread>(m_bus->address());
        ASSERT_TRUE(m_stub->registered());
        // A named connection lets TearDown disconnect it by name, and the optional lets TearDown
        // destroy this copy before doing so.
        m_connection.emplace(QDBusConnection::connectToBus(m_bus->address(), QStringLiteral("client")));
        ASSERT_TRUE(m_connection->isConnected());
        m_center = std::make_unique<FreedesktopNotificationCenter>(*m_connection, m_scheduler);
        // The default check reads the GUI application state; the flag lets each test choose
        // foreground or background directly.
        m_center->setForegroundCheck([this] { return foreground; });
    }
    void TearDown() override {
        // The centre goes first, while its connection still exists, and the bus goes last, after
        // the stub that serves on it.
        m_center.reset();
        m_connection.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        m_stub.reset();
        m_bus.reset();
    }

    static QDBusMessage serverInformation() {
        return QDBusMessage::createMethodCall(
            FreedesktopNotificationCenter::service, FreedesktopNotificationCenter::path,
            FreedesktopNotificationCenter::service, QStringLiteral("GetServerInformation"));
    }
    // A one-second, non-repeating trigger with the default sound on.
    static NotificationRequest request(const QString& identifier, const QString& body) {
        return NotificationRequest{identifier, NotificationContent{"Programme Updater", body, true},
                                   TimeIntervalTrigger{std::chrono::milliseconds(1000), false}};
    }

    bool foreground = false;
    ManualDelayScheduler m_scheduler;
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<StubThread> m_stub;
    std::optional<QDBusConnection> m_connection;
    std::unique_ptr<FreedesktopNotificationCenter> m_center;
};

// Nothing is sent until runAll. The first send carries replaces id 0, and with the default sound
// and default options there is no suppress-sound hint.
TEST_F(NotificationsOnPrivateBus, DeliversOnlyWhenTheOneSecondTriggerFires) {
    m_center->add(request("task-1", "Updating programmes"));
    ASSERT_EQ(m_scheduler.scheduled().size(), 1u);
    EXPECT_EQ(m_scheduler.scheduled()[0].delay, std::chrono::milliseconds(1000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_stub->stub().received().isEmpty()) << "nothing is sent before the trigger";

    m_scheduler.runAll();
    ASSERT_TRUE(waitFor([&] { return m_stub->stub().received().size() == 1; }));
    const auto received = m_stub->stub().received().at(0);
    EXPECT_EQ(received.appName, "Taloven");
    EXPECT_EQ(received.summary, "Programme Updater");
    EXPECT_EQ(received.body, "Updating programmes");
    EXPECT_EQ(received.replacesId, 0u);
    EXPECT_FALSE(received.hints.contains("suppress-sound"));
    EXPECT_EQ(received.expireTimeout, -1);
}

// The stub hands out ids from a counter, so task-1 gets 1 and task-2 gets 2 (sent with replaces id
// 0). The second task-1 request is then sent with replaces id 1, the id stored for task-1.
TEST_F(NotificationsOnPrivateBus, SameIdentifierReplacesTheShownNotification) {
    m_center->add(request("task-1", "started"));
    m_scheduler.runAll();
    ASSERT_TRUE(waitFor([&] { return m_stub->stub().received().size() == 1; }));
    // The second request of task-1 may leave before the first one's id has come back: it waits.
    m_center->add(request("task-2", "other"));
    m_scheduler.runAll();
    ASSERT_TRUE(waitFor([&] { return m_stub->stub().received().size() == 2; }));
    m_center->add(request("task-1", "finished"));
    m_scheduler.runAll();
    ASSERT_TRUE(waitFor([&] { return m_stub->stub().received().size() == 3; }));
    const auto received = m_stub->stub().received();
    EXPECT_EQ(received[1].replacesId, 0u);
    EXPECT_EQ(received[2].body, "finished");
    EXPECT_EQ(received[2].replacesId, 1u) << "replaces the first notification of task-1";
}

// Both adds come before runAll, so generations 1 and 2 are scheduled and the first action finds
// generation 2 stored and stops. The extra processEvents gives any stray second call time to
// arrive before the count is checked.
TEST_F(NotificationsOnPrivateBus, ALaterRequestReplacesAPendingOne) {
    m_center->add(request("task-1", "started"));
    m_center->add(request("task-1", "finished"));
    m_scheduler.runAll();
    ASSERT_TRUE(waitFor([&] { return !m_stub->stub().received().isEmpty(); }));
    QCoreApplication::processEvents();
    const auto received = m_stub->stub().received();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].body, "finished");
}

// Banner|Badge is 17: it has the banner bit, so the notification is shown, but it lacks sound, so
// suppress-sound is set. Sound alone (2) has no shown bit, so "b" is never sent although the
// delegate was asked once.
TEST_F(NotificationsOnPrivateBus, ForegroundAsksTheDelegate) {
    foreground = true;
    auto withoutSound = std::make_shared<FixedDelegate>(presentationBanner | presentationBadge);
    m_center->setDelegate(withoutSound);
    m_center->add(request("a", "quiet"));
    m_scheduler.runAll();
    ASSERT_TRUE(waitFor([&] { return m_stub->stub().received().size() == 1; }));
    EXPECT_EQ(withoutSound->calls, 1);
    EXPECT_EQ(m_stub->stub().received()[0].hints.value("suppress-sound"), QVariant(true));

    auto hidden = std::make_shared<FixedDelegate>(presentationSound);
    m_center->setDelegate(hidden);
    m_center->add(request("b", "not shown"));
    m_scheduler.runAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(hidden->calls, 1);

    foreground = false; // in the background the delegate is not asked
    // In the background the default options apply, so "c" becomes the second notification the stub
    // receives.
    m_center->add(request("c", "background"));
    m_scheduler.runAll();
    ASSERT_TRUE(waitFor([&] { return m_stub->stub().received().size() == 2; }));
    EXPECT_EQ(hidden->calls, 1);
    EXPECT_EQ(m_stub->stub().received()[1].body, "background");
}

// A delegate answering 0 would hide everything. Its only shared pointer dies at the end of the
// block, so the centre uses the defaults and the notification is sent.
TEST_F(NotificationsOnPrivateBus, TheCentreDoesNotKeepItsDelegateAlive) {
    foreground = true;
    {
        auto delegate = std::make_shared<FixedDelegate>(0);
        m_center->setDelegate(delegate);
    }
    m_center->add(request("a", "shown with defaults"));
    m_scheduler.runAll();
    ASSERT_TRUE(waitFor([&] { return m_stub->stub().received().size() == 1; }));
}

TEST_F(NotificationsOnPrivateBus, AuthorisationSucceedsWhenTheServiceAnswers) {
    std::optional<bool> granted;
    std::exception_ptr error;
    // 1|2|4 = 7, every authorization bit; the centre ignores them anyway.
    m_center->requestAuthorization(authorizationBadge | authorizationSound | authorizationAlert,
                                   [&](bool answer, std::exception_ptr failure) {
                                       granted = answer;
                                       error = failure;
                                   });
    EXPECT_FALSE(granted) << "the answer comes later";
    ASSERT_TRUE(waitFor([&] { return granted.has_value(); }));
    EXPECT_TRUE(*granted);
    EXPECT_FALSE(error);
    // The centre asks the service exactly once per request.
    EXPECT_EQ(m_stub->stub().serverInformationCalls(), 1);
}

// As when the app quits while a notification is on its way, and the desktop session ends after it.
TEST_F(NotificationsOnPrivateBus, TheCentreCanGoWithACallInFlightAndTheBusAfterIt) {
    // With held replies the stub never answers, so Notify stays in flight when the centre is
    // destroyed and again when the bus goes.
    m_stub->stub().holdReplies();
    m_center->add(request("task-1", "started"));
    m_scheduler.runAll();
    ASSERT_TRUE(waitFor([&] { return m_stub->stub().received().size() == 1; }));
    m_center.reset();

    m_bus.reset();
    ASSERT_TRUE(waitFor([&] { return !m_connection->isConnected(); }));
    // Answered in the connection's thread after the calls that were in flight when the bus went.
    QDBusPendingCallWatcher probe(m_connection->asyncCall(serverInformation()));
    ASSERT_TRUE(waitFor([&] { return probe.isFinished(); }));
    // Failing the probe shows the connection still serves calls after the bus has gone, with the
    // centre's pending call outstanding.
    EXPECT_TRUE(probe.isError());
}

// As when the desktop session ends while the app runs on.
TEST_F(NotificationsOnPrivateBus, TheBusCanGoWithACallInFlight) {
    // The second task-1 request is parked behind the unanswered first one. When the bus goes, that
    // first call fails, so the parked request is sent on a dead connection and never reaches the
    // stub.
    m_stub->stub().holdReplies();
    m_center->add(request("task-1", "started"));
    m_scheduler.runAll();
    ASSERT_TRUE(waitFor([&] { return m_stub->stub().received().size() == 1; }));
    m_center->add(request("task-1", "finished")); // waits for the first one's id
    m_scheduler.runAll();

    m_bus.reset();
    ASSERT_TRUE(waitFor([&] { return !m_connection->isConnected(); }));
    QDBusPendingCallWatcher probe(m_connection->asyncCall(serverInformation()));
    ASSERT_TRUE(waitFor([&] { return probe.isFinished(); }));
    std::optional<bool> granted;
    // The connection is now disconnected, so authorization takes the no-session-bus path and
    // answers false.
    m_center->requestAuthorization(7, [&](bool answer, std::exception_ptr) { granted = answer; });
    ASSERT_TRUE(waitFor([&] { return granted.has_value(); }));
    EXPECT_FALSE(*granted);
    EXPECT_EQ(m_stub->stub().received().size(), 1);
}

// The bus exists but nothing owns the service name, so the error name reaches the
// NotificationError text through the "name: message" format.
TEST(FreedesktopNotificationCenter, NoServiceOnTheBusIsAnAuthorisationError) {
    application();
    PrivateBus bus;
    auto connection = QDBusConnection::connectToBus(bus.address(), QStringLiteral("lonely"));
    ManualDelayScheduler scheduler;
    FreedesktopNotificationCenter center(connection, scheduler);
    std::optional<bool> granted;
    std::exception_ptr error;
    center.requestAuthorization(7, [&](bool answer, std::exception_ptr failure) {
        granted = answer;
        error = failure;
    });
    ASSERT_TRUE(waitFor([&] { return granted.has_value(); }));
    EXPECT_FALSE(*granted);
    ASSERT_TRUE(error);
    try {
        std::rethrow_exception(error);
    } catch (const NotificationError& failure) {
        EXPECT_NE(std::string(failure.what()).find("org.freedesktop.DBus.Error.ServiceUnknown"),
                  std::string::npos)
            << failure.what();
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("lonely"));
}

TEST(FreedesktopNotificationCenter, NoBusAtAllIsAnAuthorisationError) {
    application();
    // A socket path that does not exist leaves the connection disconnected.
    auto connection =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("none"));
    ManualDelayScheduler scheduler;
    FreedesktopNotificationCenter center(connection, scheduler);
    std::optional<bool> granted;
    std::exception_ptr error;
    center.requestAuthorization(7, [&](bool answer, std::exception_ptr failure) {
        granted = answer;
        error = failure;
    });
    EXPECT_FALSE(granted) << "the answer comes later";
    ASSERT_TRUE(waitFor([&] { return granted.has_value(); }));
    EXPECT_FALSE(*granted);
    EXPECT_TRUE(error);
    // The default trigger is one second and non-repeating. Notify fails on the dead connection, no
    // id is stored, and nothing is reported.
    center.add(NotificationRequest{"x", {"t", "b", true}, {}});
    scheduler.runAll(); // silently lost, no crash
    QDBusConnection::disconnectFromBus(QStringLiteral("none"));
}

} // namespace
