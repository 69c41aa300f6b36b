/*
 * Tests the app's wrapper around the notification centre double. Constructing the wrapper installs
 * a delegate and sends one authorization request, and copies share that delegate. A plain refusal
 * stays silent, while a refusal carrying an error is logged and sent to the crash reporter.
 * schedule adds a single non-repeating request one second ahead. The fixture routes the log to a
 * capturing sink and builds an ErrorReporter over a recording crash reporter, so each test reads
 * back what was logged and captured.
 */
#include "app/TalovenNotificationCenter.hpp"
#include "platform/crash/RecordingCrashReporter.hpp"
#include "platform/logging/CapturingSink.hpp"
#include "platform/notifications/NotificationError.hpp"
#include "platform/notifications/RecordingNotificationCenter.hpp"

#include <gtest/gtest.h>

namespace {

using namespace platform;

class TalovenNotificationCenterTest : public ::testing::Test {
protected:
    // The sink is attached before any test creates the wrapper, so records from construction are
    // captured.
    TalovenNotificationCenterTest() { log.addSink(sink); }

    std::shared_ptr<logging::CapturingSink> sink = std::make_shared<logging::CapturingSink>();
    logging::LogCenter log;
    crash::RecordingCrashReporter crashReporter;
    // Declared after log and crashReporter, which it refers to, so both are built first.
    logging::ErrorReporter reporter{log, crashReporter};
    notifications::RecordingNotificationCenter center;
};

TEST_F(TalovenNotificationCenterTest, SetUpInstallsTheDelegateAndAsksOnceForBadgesSoundsAndAlerts) {
    const TalovenNotificationCenter shared(center, reporter);
    // Copying does not install the delegate again or send another request: the counts below stay
    // at one.
    const TalovenNotificationCenter copy = shared; // what the updater holds
    EXPECT_EQ(center.delegateInstalls(), 1);
    // Exactly one authorization request, carrying the option value 7.
    EXPECT_EQ(center.authorizationRequests(), std::vector<unsigned>{7});
    EXPECT_EQ(center.delegate(), shared.notificationDelegate())
        << "the centre's delegate is the one kept alive";
    EXPECT_EQ(copy.notificationDelegate(), shared.notificationDelegate());
}

TEST_F(TalovenNotificationCenterTest, TheDelegateShowsBadgeSoundAndBanner) {
    const TalovenNotificationCenter shared(center, reporter);
    // The delegate's presentation answer for an empty notification is expected to be 19.
    EXPECT_EQ(shared.notificationDelegate()->willPresent({}), 19u);
}

TEST_F(TalovenNotificationCenterTest, RefusalIsSilentAndAnErrorIsReportedAndLogged) {
    const TalovenNotificationCenter shared(center, reporter);
    center.answerAuthorization(false);
    // Flushes first, so any queued record would be visible before the sink is checked for
    // emptiness.
    log.flush();
    EXPECT_TRUE(sink->records().empty());
    EXPECT_TRUE(crashReporter.captured().empty());

    // A second wrapper, whose authorization is answered with a refusal that carries an error.
    const TalovenNotificationCenter again(center, reporter);
    center.answerAuthorization(false,
                               std::make_exception_ptr(notifications::NotificationError(
                                   "org.freedesktop.DBus.Error.ServiceUnknown: no notification service")));
    ASSERT_EQ(crashReporter.captured().size(), 1u);
    // The crash report is typed by the exception's fully qualified class name.
    EXPECT_EQ(crashReporter.captured()[0].type, "platform::notifications::NotificationError");
    const auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, logging::LogLevel::error);
    // The log text is "sending user notification: " followed by the error's message. The source is
    // the wrapper class and init().
    EXPECT_EQ(
        records[0].text,
        "sending user notification: org.freedesktop.DBus.Error.ServiceUnknown: no notification service");
    EXPECT_EQ(records[0].source.file, "TalovenNotificationCenter");
    EXPECT_EQ(records[0].source.function, "init()");
}

TEST_F(TalovenNotificationCenterTest, ScheduleAsksForOneNotificationASecondFromNow) {
    const TalovenNotificationCenter shared(center, reporter);
    // The second argument becomes the request identifier unchanged.
    shared.schedule("Programme guide updated", "3f2c7e9a-0000-4000-8000-000000000001");
    ASSERT_EQ(center.added().size(), 1u);
    const auto& request = center.added()[0];
    EXPECT_EQ(request.identifier, "3f2c7e9a-0000-4000-8000-000000000001");
    // The title is fixed; the scheduled text becomes the body.
    EXPECT_EQ(request.content.title, "Programme Updater");
    EXPECT_EQ(request.content.body, "Programme guide updated");
    EXPECT_TRUE(request.content.defaultSound);
    EXPECT_EQ(request.trigger.interval, std::chrono::milliseconds(1000));
    EXPECT_FALSE(request.trigger.repeats);
}

} // namespace
