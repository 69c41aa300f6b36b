/*
 * Runs PolkitAuthenticator against a stub polkit authority on a private bus, so every answer is
 * scripted and every request the stub receives can be inspected. Each test gets a fresh bus and
 * client connection from the fixture; only tests that want an authority start one. finish() drives
 * the coroutines by spinning the event loop until the task yields a value. The cases cover how
 * answers map to results, what the request contains, and failure without an authority or without a
 * subject.
 */
#include "PolkitAuthorityStub.hpp"
#include "PrivateBus.hpp"
#include "TestCoreApplication.hpp"
#include "platform/auth/PolkitAuthenticator.hpp"
#include "platform/tests/support/ProcessUntil.hpp"

#include <QCoreApplication>
#include <QDBusConnection>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

using namespace platform::auth;

QCoreApplication& application() {
    return testCoreApplication("platform_auth_tests");
}

// Runs the event loop until the task has finished; the bound only stops a broken test.
template <typename T>
std::optional<T> finish(QCoro::Task<T> task) {
    std::optional<T> result;
    // The lambda is invoked at once and QCoro tasks start eagerly, so the waiter is already
    // awaiting when processUntil begins. If the bound runs out first, the result stays empty,
    // which the callers' ASSERT_TRUE reports.
    auto waiter = [](QCoro::Task<T>& task, std::optional<T>& result) -> QCoro::Task<> {
        result.emplace(co_await task);
    }(task, result);
    testsupport::processUntil([&result] { return result.has_value(); });
    return result;
}

class PolkitOnPrivateBus : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        m_bus = std::make_unique<PrivateBus>();
        // The connection is named so TearDown can disconnect it by name. The optional lets the
        // connection object be dropped before that.
        m_connection.emplace(QDBusConnection::connectToBus(m_bus->address(), QStringLiteral("client")));
        ASSERT_TRUE(m_connection->isConnected());
    }
    void TearDown() override {
        // Order matters: the client connection goes first, then the authority's thread, then the
        // bus they were connected to.
        m_connection.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        m_authority.reset();
        m_bus.reset();
    }

    PolkitAuthorityStub& startAuthority() {
        m_authority = std::make_unique<AuthorityThread>(m_bus->address());
        // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(m_authority->registered());
        return m_authority->stub();
    }

    PolkitAuthenticator authenticator(std::optional<PolkitSubject> subject = PolkitSubject::thisProcess()) {
        return PolkitAuthenticator(*m_connection, std::move(subject));
    }

    std::unique_ptr<PrivateBus> m_bus;
    std::optional<QDBusConnection> m_connection;
    std::unique_ptr<AuthorityThread> m_authority;
};

// polkit's generic error name, used both for an unregistered action and for other failures.
const QString notRegistered = QStringLiteral("org.freedesktop.PolicyKit1.Error.Failed");

struct CheckCase {
    const char* name;
    StubAnswer answer;
    bool canEvaluate;
    std::optional<std::string> errorCode;
};

TEST_F(PolkitOnPrivateBus, CanEvaluateAsksWithoutInteractionAndReadsTheAnswer) {
    // One stub answer is queued just before each call, and every request must carry flags 0. The
    // two unregistered-action cases differ only in the action named. Only a message naming this
    // app's action gets the dedicated code; the other keeps the D-Bus error name.
    const CheckCase cases[] = {
        {"authorized at once", StubAnswer::authorized(true), true, std::nullopt},
        {"after a prompt", StubAnswer::authorized(false, true), true, std::nullopt},
        {"refused by policy", StubAnswer::authorized(false, false), false, std::nullopt},
        {"action not installed",
         StubAnswer::error(notRegistered, "Action org.taloven.authenticate-device-owner is not registered"),
         false, AuthenticationError::actionNotRegisteredCode},
        {"another action not installed",
         StubAnswer::error(notRegistered, "Action org.other is not registered"), false,
         notRegistered.toStdString()},
        {"malformed answer", StubAnswer{StubAnswer::Kind::wrongSignature, {}, {}, {}}, false,
         AuthenticationError::malformedReplyCode},
    };
    auto& stub = startAuthority();
    auto polkit = authenticator();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stub.queue(c.answer);
        const auto check = finish(polkit.canEvaluate(AuthenticationPolicy::deviceOwnerAuthentication));
        ASSERT_TRUE(check);
        EXPECT_EQ(check->canEvaluate, c.canEvaluate);
        ASSERT_EQ(check->error.has_value(), c.errorCode.has_value());
        if (c.errorCode) {
            EXPECT_EQ(check->error->code(), *c.errorCode);
        }
        EXPECT_EQ(stub.received().constLast().flags, 0u);
    }
    // Exactly one request per case: no retries and no extra calls.
    EXPECT_EQ(stub.received().size(), static_cast<qsizetype>(std::size(cases)));
}

TEST_F(PolkitOnPrivateBus, TheErrorOfTheAuthorityCarriesItsMessage) {
    auto& stub = startAuthority();
    stub.queue(StubAnswer::error(notRegistered, "Authorization daemon restarting"));
    auto polkit = authenticator();
    const auto check = finish(polkit.canEvaluate(AuthenticationPolicy::deviceOwnerAuthentication));
    ASSERT_TRUE(check && check->error);
    // The description is the authority's message as sent, with no prefix.
    EXPECT_STREQ(check->error->what(), "Authorization daemon restarting");
}

TEST_F(PolkitOnPrivateBus, AnUnknownActionIsNamedAsSuchOnEveryPath) {
    auto& stub = startAuthority();
    auto polkit = authenticator();
    const std::string expected = "the authorization service does not know the action "
                                 "\"org.taloven.authenticate-device-owner\": its policy file is not "
                                 "installed (make install)";
    // canEvaluate and evaluate share the same error mapping, so both must report the same
    // description and code.
    stub.queue(
        StubAnswer::error(notRegistered, "Action org.taloven.authenticate-device-owner is not registered"));
    const auto check = finish(polkit.canEvaluate(AuthenticationPolicy::deviceOwnerAuthentication));
    ASSERT_TRUE(check && check->error);
    EXPECT_EQ(check->error->what(), expected);
    stub.queue(
        StubAnswer::error(notRegistered, "Action org.taloven.authenticate-device-owner is not registered"));
    const auto evaluation = finish(polkit.evaluate(AuthenticationPolicy::deviceOwnerAuthentication, {}));
    ASSERT_TRUE(evaluation && evaluation->error);
    EXPECT_EQ(evaluation->error->what(), expected);
    EXPECT_EQ(evaluation->error->code(), AuthenticationError::actionNotRegisteredCode);
}

struct EvaluationCase {
    const char* name;
    StubAnswer answer;
    bool success;
    std::optional<std::string> errorCode;
};

TEST_F(PolkitOnPrivateBus, EvaluateAllowsInteractionAndOnlyAnExplicitYesIsYes) {
    // The "no agent to prompt" answer is the one canEvaluate reads as "after a prompt". Once
    // interaction was allowed, that answer is a failure, not a yes. Every request must carry
    // allowUserInteraction.
    const EvaluationCase cases[] = {
        {"authenticated", StubAnswer::authorized(true), true, std::nullopt},
        {"wrong password", StubAnswer::authorized(false, false), false, std::nullopt},
        {"dismissed", StubAnswer::authorized(false, false, {{"polkit.dismissed", "true"}}), false,
         AuthenticationError::dismissedCode},
        {"no agent to prompt", StubAnswer::authorized(false, true), false, AuthenticationError::noAgentCode},
        {"authority failed", StubAnswer::error(notRegistered, "boom"), false, notRegistered.toStdString()},
        {"malformed answer", StubAnswer{StubAnswer::Kind::wrongSignature, {}, {}, {}}, false,
         AuthenticationError::malformedReplyCode},
    };
    auto& stub = startAuthority();
    auto polkit = authenticator();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stub.queue(c.answer);
        const auto evaluation = finish(polkit.evaluate(AuthenticationPolicy::deviceOwnerAuthentication,
                                                       QStringLiteral("Authorize to access this content")));
        ASSERT_TRUE(evaluation);
        EXPECT_EQ(evaluation->success, c.success);
        ASSERT_EQ(evaluation->error.has_value(), c.errorCode.has_value());
        if (c.errorCode) {
            EXPECT_EQ(evaluation->error->code(), *c.errorCode);
        }
        EXPECT_EQ(stub.received().constLast().flags, PolkitAuthenticator::allowUserInteraction);
    }
}

TEST_F(PolkitOnPrivateBus, TheRequestNamesThisProcessAndTheAppsActionWithoutDetails) {
    auto& stub = startAuthority();
    stub.queue(StubAnswer::authorized(true));
    auto polkit = authenticator();
    // A reason is passed, yet the request checked below must still have empty details.
    ASSERT_TRUE(
        finish(polkit.evaluate(AuthenticationPolicy::deviceOwnerAuthentication, QStringLiteral("why"))));

    ASSERT_EQ(stub.received().size(), 1);
    const auto check = stub.received().constFirst();
    EXPECT_EQ(check.actionId, QStringLiteral("org.taloven.authenticate-device-owner"));
    EXPECT_TRUE(check.details.isEmpty());
    EXPECT_EQ(check.subject.kind, QStringLiteral("unix-process"));
    EXPECT_EQ(check.subject.details.value("pid").toUInt(), static_cast<uint>(::getpid()));
    EXPECT_EQ(check.subject.details.value("uid").toInt(), static_cast<int>(::getuid()));
    // The start time cannot be known in advance, so it is compared with a fresh reading of /proc.
    // Greater than zero rules out a missing detail, which would read as 0.
    EXPECT_EQ(check.subject.details.value("start-time").toULongLong(),
              PolkitSubject::thisProcess()->details.value("start-time").toULongLong());
    EXPECT_GT(check.subject.details.value("start-time").toULongLong(), 0u);
}

TEST_F(PolkitOnPrivateBus, WithoutAnAuthorityOnTheBusNothingIsAuthorized) {
    auto polkit = authenticator();
    // No stub is started here, so the bus itself answers, and its ServiceUnknown error name comes
    // through as the code.
    const auto check = finish(polkit.canEvaluate(AuthenticationPolicy::deviceOwnerAuthentication));
    ASSERT_TRUE(check);
    EXPECT_FALSE(check->canEvaluate);
    ASSERT_TRUE(check->error);
    EXPECT_EQ(check->error->code(), "org.freedesktop.DBus.Error.ServiceUnknown");

    const auto evaluation =
        finish(polkit.evaluate(AuthenticationPolicy::deviceOwnerAuthentication, QStringLiteral("why")));
    ASSERT_TRUE(evaluation);
    EXPECT_FALSE(evaluation->success);
    EXPECT_TRUE(evaluation->error);
}

TEST_F(PolkitOnPrivateBus, AProcessThatCannotBeNamedIsNeverAuthorized) {
    auto& stub = startAuthority();
    // An authorized answer is queued, yet the stub must receive nothing: without a subject, the
    // call fails before reaching the bus.
    stub.queue(StubAnswer::authorized(true));
    auto polkit = authenticator(std::nullopt);
    const auto evaluation =
        finish(polkit.evaluate(AuthenticationPolicy::deviceOwnerAuthentication, QStringLiteral("why")));
    ASSERT_TRUE(evaluation);
    EXPECT_FALSE(evaluation->success);
    ASSERT_TRUE(evaluation->error);
    EXPECT_EQ(evaluation->error->code(), PolkitAuthenticator::noSubjectCode);
    EXPECT_TRUE(stub.received().isEmpty());
}

} // namespace
