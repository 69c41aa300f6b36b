// The authentication store over the scripted authenticator, with both clocks in the test's hands.
#include "app/Stores/AuthenticationStore.hpp"
#include "platform/auth/ScriptedAuthenticator.hpp"
#include "platform/crash/RecordingCrashReporter.hpp"
#include "platform/logging/CapturingSink.hpp"
#include "support/RunTask.hpp"
#include "support/TestApplication.hpp"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace std::chrono_literals;
using platform::auth::AuthenticationError;
using platform::auth::AuthenticationPolicy;
using platform::auth::PolicyCheck;
using platform::auth::PolicyEvaluation;

// The store reads wall time and elapsed time through the two clock lambdas below, which return
// this fixture's members. Tests move time only through pass or by assigning wall.
class AuthenticationStoreTest : public ::testing::Test {
protected:
    AuthenticationStoreTest() {
        testsupport::application();
        // The capturing sink is attached so that logged() sees every record the store writes.
        log.addSink(sink);
    }

    bool authenticate() { return testsupport::runTask(store.authenticate()); }

    // Moves both clocks together, as time passing does.
    void pass(std::chrono::milliseconds duration) {
        elapsed += duration;
        wall = wall.addMSecs(duration.count());
    }

    std::vector<platform::logging::LogRecord> logged() {
        // Flushed first, so records still queued in the log centre reach the sink before they are
        // read.
        log.flush();
        return sink->records();
    }

    QDateTime wall = QDateTime(QDate(2024, 3, 10), QTime(12, 0), Qt::UTC);
    std::chrono::nanoseconds elapsed = 1000s;
    std::shared_ptr<platform::auth::ScriptedAuthenticator> system =
        std::make_shared<platform::auth::ScriptedAuthenticator>();
    platform::logging::LogCenter log;
    std::shared_ptr<platform::logging::CapturingSink> sink =
        std::make_shared<platform::logging::CapturingSink>();
    platform::crash::RecordingCrashReporter crashReporter;
    platform::logging::ErrorReporter errorReporter{log, crashReporter};
    // Declared last because members are initialised in declaration order; the authenticator, log
    // and reporters it takes must already exist.
    AuthenticationStore store{system, log, errorReporter,
                              AuthenticationStore::Clocks{[this] { return wall; },
                                                          [this] {
                                                              return elapsed;
                                                          }}};
};

TEST_F(AuthenticationStoreTest, TheFirstRequestAlwaysPrompts) {
    int changed = 0;
    QObject::connect(&store, &AuthenticationStore::lastCheckChanged, [&] { ++changed; });
    EXPECT_FALSE(store.lastCheck());
    EXPECT_TRUE(authenticate());
    // One check and one prompt: with no earlier success there is no grace period that could skip
    // the prompt.
    EXPECT_EQ(system->checks(), 1);
    EXPECT_EQ(system->prompts(), 1);
    EXPECT_EQ(system->promptPolicies(),
              std::vector<AuthenticationPolicy>{AuthenticationPolicy::deviceOwnerAuthentication});
    EXPECT_EQ(static_cast<int>(system->checkPolicies().at(0)), 2);
    EXPECT_EQ(system->reasons(), std::vector<QString>{"Authorize to access this content"});
    // lastCheck holds the wall clock's time at the moment of success.
    EXPECT_EQ(store.lastCheck(), wall);
    EXPECT_EQ(store.lastCheckValue(), wall);
    EXPECT_EQ(changed, 1);
    EXPECT_DOUBLE_EQ(store.toleranceInSeconds(), 5.0);
    EXPECT_TRUE(logged().empty());
}

TEST_F(AuthenticationStoreTest, TheGracePeriodRunsFiveSecondsFromTheLastRealSuccess) {
    struct Case {
        const char* name;
        std::vector<std::chrono::milliseconds> requests; // after the success, cumulative
        int prompts;                                     // after the first success's own
    };
    const Case cases[] = {
        {"just inside", {4900ms}, 0},
        {"a millisecond before", {4999ms}, 0},
        {"at 5.0 seconds", {5000ms}, 1},
        {"granted requests do not extend it", {3000ms, 6000ms}, 1},
        {"several inside, then out", {1000ms, 2000ms, 4000ms, 5000ms, 5500ms}, 1},
    };
    // Worked case "granted requests do not extend it": after a success at t, a request at t+3000
    // ms is granted without a prompt. A request at t+6000 ms is 6 s past the last real success, so
    // it prompts, giving 1. The "at 5.0 seconds" case shows the window is open only below 5000 ms.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ten minutes apart, each case starts well outside the previous case's grace period, so
        // its first authenticate prompts again.
        pass(10min);
        ASSERT_TRUE(authenticate());
        const auto start = system->prompts();
        const auto startElapsed = elapsed;
        for (const auto at : c.requests) {
            const auto target = startElapsed + at;
            // Moves by the distance to an absolute target, because requests holds offsets from the
            // success, not gaps between requests.
            pass(std::chrono::duration_cast<std::chrono::milliseconds>(target - elapsed));
            EXPECT_TRUE(authenticate());
        }
        // Subtracting start leaves out the prompt of the case's own first success.
        EXPECT_EQ(system->prompts() - start, c.prompts);
    }
}

TEST_F(AuthenticationStoreTest, SettingTheWallClockMovesNothing) {
    ASSERT_TRUE(authenticate());
    const auto success = *store.lastCheck();

    // Set back an hour: the requests after five real seconds prompt again.
    wall = wall.addSecs(-3600);
    // Only the elapsed clock counts: at 2 s the request is granted despite the wall clock moving
    // back an hour, and at 6 s the second prompt comes.
    pass(2s);
    EXPECT_TRUE(authenticate());
    EXPECT_EQ(system->prompts(), 1);
    pass(4s);
    EXPECT_TRUE(authenticate());
    EXPECT_EQ(system->prompts(), 2);
    // lastCheck is the wall clock's date of that success.
    EXPECT_EQ(store.lastCheck(), wall);
    EXPECT_LT(*store.lastCheck(), success);

    // Set forward a day: still within the real grace period.
    wall = wall.addDays(1);
    // The success at the second prompt restarts the grace period; 1 s later a request is granted
    // even though the wall clock jumped a day.
    pass(1s);
    EXPECT_TRUE(authenticate());
    EXPECT_EQ(system->prompts(), 2);
}

TEST_F(AuthenticationStoreTest, APolicyThatCannotBeEvaluatedAnswersNoAndLogsEachTime) {
    // Two queued checks both say the policy can't be evaluated, one with an error and one without.
    // Each request answers no without prompting and logs one record.
    system->queueCheck(
        PolicyCheck{false, AuthenticationError("org.freedesktop.DBus.Error.ServiceUnknown",
                                               "The name org.freedesktop.PolicyKit1 was not provided")});
    system->queueCheck(PolicyCheck{false, std::nullopt});
    EXPECT_FALSE(authenticate());
    EXPECT_FALSE(authenticate());
    EXPECT_EQ(system->prompts(), 0);
    EXPECT_FALSE(store.lastCheck());

    const auto records = logged();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, "can't evaluate policy: The name org.freedesktop.PolicyKit1 was not provided");
    EXPECT_EQ(records[1].text, "can't evaluate policy: uknown error");
    for (const auto& record : records) {
        EXPECT_EQ(record.level, platform::logging::LogLevel::error);
        EXPECT_EQ(record.source.function, "canEvaluate(policy:)");
        EXPECT_EQ(record.source.file, "Stores/AuthenticationStore");
    }
    // A failed evaluation is logged but never sent to the crash reporter.
    EXPECT_TRUE(crashReporter.captured().empty());
}

TEST_F(AuthenticationStoreTest, ARefusalAnswersNoAndKeepsTheLastSuccess) {
    ASSERT_TRUE(authenticate());
    const auto success = store.lastCheck();
    int changed = 0;
    QObject::connect(&store, &AuthenticationStore::lastCheckChanged, [&] { ++changed; });
    pass(6s);
    // A refusal without an error answers no, keeps lastCheck, emits no change signal and logs
    // nothing.
    system->queueEvaluation(PolicyEvaluation{false, std::nullopt});
    EXPECT_FALSE(authenticate());
    EXPECT_EQ(store.lastCheck(), success);
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(logged().empty());
    EXPECT_TRUE(crashReporter.captured().empty());
    // Still outside the grace period: the next request prompts.
    EXPECT_TRUE(authenticate());
    // Three prompts in all: the first success, the refusal, and this one.
    EXPECT_EQ(system->prompts(), 3);
}

TEST_F(AuthenticationStoreTest, ADismissedPromptIsReportedLoggedAndAnsweredNo) {
    system->queueEvaluation(PolicyEvaluation{
        false, AuthenticationError(AuthenticationError::dismissedCode, "the authentication was dismissed")});
    EXPECT_FALSE(authenticate());
    EXPECT_FALSE(store.lastCheck());

    const auto captured = crashReporter.captured();
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_EQ(captured[0].description, "the authentication was dismissed");
    const auto records = logged();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "evaluating LA policy: the authentication was dismissed");
    EXPECT_EQ(records[0].level, platform::logging::LogLevel::error);
    EXPECT_EQ(records[0].source.function, "evaluate(policy:)");

    // The next request prompts again.
    EXPECT_TRUE(authenticate());
    // Two prompts: the dismissed one and this one, since the dismissal recorded no success that
    // could start a grace period.
    EXPECT_EQ(system->prompts(), 2);
}

} // namespace
