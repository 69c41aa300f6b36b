/*
 * Implements the authentication gate as coroutines. authenticate() first checks the grace period,
 * then awaits canEvaluate() and, when that says yes and the store still exists, evaluate(). Both
 * steps copy the shared authenticator into their own frame and watch the store through a QPointer,
 * so an answer that arrives after the store is destroyed ends in false without touching members. A
 * successful evaluation records both clocks, and withinGracePeriod() compares only the elapsed one
 * against the tolerance.
 */
#include "app/Stores/AuthenticationStore.hpp"

#include "platform/auth/BootTimeClock.hpp"

#include <QPointer>
#include <QString>
#include <exception>
#include <string>
#include <utility>

using platform::logging::LogLevel;
using platform::logging::SourceLocation;

AuthenticationStore::Clocks AuthenticationStore::systemClocks() {
    return Clocks{[] { return QDateTime::currentDateTimeUtc(); },
                  [] {
                      return platform::auth::BootTimeClock::now();
                  }};
}

AuthenticationStore::AuthenticationStore(
    std::shared_ptr<platform::auth::DeviceOwnerAuthenticator> authenticator,
    platform::logging::LogCenter& log, const platform::logging::ErrorReporter& errorReporter, Clocks clocks,
    QObject* parent)
    : QObject(parent)
    , m_authenticator(std::move(authenticator))
    , m_log(log)
    , m_errorReporter(errorReporter)
    , m_clocks(std::move(clocks)) {}

bool AuthenticationStore::withinGracePeriod() const {
    if (!m_lastCheckElapsed) {
        return false;
    }
    // Example: a success at elapsed 100 s and a request at 104.2 s gives 4.2 s passed, under the 5
    // s tolerance, so it is granted; at 105 s it is refused, because the comparison is strict.
    const std::chrono::duration<double> passed = m_clocks.elapsed() - *m_lastCheckElapsed;
    return passed.count() < m_toleranceInSeconds;
}

// Every co_await awaits a named task: g++ 12 can destroy the temporaries of a co_await expression
// twice.
QCoro::Task<bool> AuthenticationStore::authenticate() {
    if (withinGracePeriod()) {
        co_return true;
    }
    // Taken before the first suspension, so a store destroyed while the check is pending leaves
    // the pointer null and no evaluation is started.
    QPointer<AuthenticationStore> self(this);
    auto check = canEvaluate(policy);
    const bool possible = co_await std::move(check);
    if (!possible || !self) {
        co_return false;
    }
    auto evaluation = evaluate(policy);
    co_return co_await std::move(evaluation);
}

QCoro::Task<bool> AuthenticationStore::canEvaluate(Policy policy) {
    QPointer<AuthenticationStore> self(this);
    // The copy keeps the authenticator alive in this frame even if the store, and with it the
    // member, goes away while the check is pending.
    auto authenticator = m_authenticator;
    std::string failure;
    try {
        auto pending = authenticator->canEvaluate(policy);
        const auto check = co_await std::move(pending);
        if (check.canEvaluate) {
            co_return true;
        }
        failure = check.error ? std::string(check.error->what()) : std::string("uknown error");
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "uknown error";
    }
    // m_log is reached through this, so the failure is logged only while the store still exists.
    if (self) {
        m_log.log(LogLevel::error, "can't evaluate policy: " + failure,
                  SourceLocation{sourceFile, "canEvaluate(policy:)", __LINE__});
    }
    co_return false;
}

QCoro::Task<bool> AuthenticationStore::evaluate(Policy policy) {
    QPointer<AuthenticationStore> self(this);
    auto authenticator = m_authenticator;
    std::exception_ptr failure;
    try {
        auto pending = authenticator->evaluate(policy, QString::fromLatin1(localizedReason));
        const auto evaluation = co_await std::move(pending);
        // Checked before any member is touched: a store gone during the prompt answers no, and
        // nothing is recorded or reported.
        if (!self) {
            co_return false;
        }
        if (evaluation.success) {
            // Taken when the answer is handled, so the grace period starts after the prompt.
            m_lastCheck = m_clocks.now();
            m_lastCheckElapsed = m_clocks.elapsed();
            emit lastCheckChanged();
            co_return true;
        }
        // A refusal that carries no error is a plain no, neither logged nor reported.
        if (!evaluation.error) {
            co_return false;
        }
        // The error is wrapped as an exception_ptr so that it and a thrown exception reach the
        // same reporting call.
        failure = std::make_exception_ptr(*evaluation.error);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        m_errorReporter.report(failure, "evaluating LA policy: ", "evaluate(policy:)", sourceFile, __LINE__);
    }
    co_return false;
}
