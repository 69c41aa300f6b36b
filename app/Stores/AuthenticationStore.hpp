#pragma once

#include "platform/auth/AuthenticationPolicy.hpp"
#include "platform/auth/DeviceOwnerAuthenticator.hpp"
#include "platform/logging/ErrorReporter.hpp"
#include "platform/logging/LogCenter.hpp"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// The gate in front of locked content: asks the system for the device owner's authentication and
// answers yes or no, never failing. After a success, requests within the grace period are granted
// without a prompt; the period runs from that success on a clock that neither the wall clock nor a
// suspend can hold back, and granted requests do not extend it. Failures are logged here (and
// evaluation errors reported) before answering no. Main thread only.
class AuthenticationStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AuthenticationStore is made by the app at start-up")
    Q_PROPERTY(double toleranceInSeconds READ toleranceInSeconds CONSTANT)
    Q_PROPERTY(QDateTime lastCheck READ lastCheckValue NOTIFY lastCheckChanged)
public:
    using Policy = platform::auth::AuthenticationPolicy;
    static constexpr Policy policy = Policy::deviceOwnerAuthentication;
    static constexpr const char* localizedReason = "Authorize to access this content";
    static constexpr const char* sourceFile = "Stores/AuthenticationStore";

    struct Clocks {
        // The wall clock: the date kept as lastCheck.
        std::function<QDateTime()> now;
        // Time that only moves forward, suspend included: what the grace period is measured on.
        std::function<std::chrono::nanoseconds()> elapsed;
    };
    static Clocks systemClocks();

    AuthenticationStore(std::shared_ptr<platform::auth::DeviceOwnerAuthenticator> authenticator,
                        platform::logging::LogCenter& log,
                        const platform::logging::ErrorReporter& errorReporter, Clocks clocks = systemClocks(),
                        QObject* parent = nullptr);

    // Yes at once within the grace period; otherwise yes only when the policy can be evaluated and
    // the owner authenticates.
    QCoro::Task<bool> authenticate();
    // No is logged ("can't evaluate policy: ").
    QCoro::Task<bool> canEvaluate(Policy policy);
    // Prompts. A success starts the grace period; an error is reported and logged ("evaluating LA
    // policy: "); both refusals leave lastCheck as it was.
    QCoro::Task<bool> evaluate(Policy policy);

    double toleranceInSeconds() const noexcept { return m_toleranceInSeconds; }
    // When the last successful authentication was, by the wall clock; in memory only.
    const std::optional<QDateTime>& lastCheck() const noexcept { return m_lastCheck; }
    QDateTime lastCheckValue() const { return m_lastCheck.value_or(QDateTime()); }

signals:
    void lastCheckChanged();

private:
    bool withinGracePeriod() const;

    std::shared_ptr<platform::auth::DeviceOwnerAuthenticator> m_authenticator;
    platform::logging::LogCenter& m_log;
    const platform::logging::ErrorReporter& m_errorReporter;
    Clocks m_clocks;
    const double m_toleranceInSeconds = 5.0;
    std::optional<QDateTime> m_lastCheck;
    std::optional<std::chrono::nanoseconds> m_lastCheckElapsed;
};
