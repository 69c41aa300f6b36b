#pragma once

#include "platform/auth/DeviceOwnerAuthenticator.hpp"
#include "platform/auth/PolkitAuthorizationResult.hpp"
#include "platform/auth/PolkitSubject.hpp"

#include <QDBusConnection>
#include <QString>
#include <cstdint>
#include <optional>

namespace platform::auth {

// Device-owner authentication through polkit: CheckAuthorization for this process and the app's own
// action, whose installed defaults ask for the user's own password ("auth_self", never kept). Only
// an explicit, well-formed "authorized" answer is a success; anything else is a no.
//
// The prompt's text comes from the installed action's message: polkit refuses details (and with
// them a caller's own message) from unprivileged callers, so the reason given to evaluate() is not
// sent. Every call is asynchronous. Main thread only.
class PolkitAuthenticator final : public DeviceOwnerAuthenticator {
public:
    static constexpr const char* service = "org.freedesktop.PolicyKit1";
    static constexpr const char* path = "/org/freedesktop/PolicyKit1/Authority";
    static constexpr const char* interface = "org.freedesktop.PolicyKit1.Authority";
    static constexpr const char* defaultActionId = "org.taloven.authenticate-device-owner";
    static constexpr std::uint32_t allowUserInteraction = 1;
    static constexpr const char* noSubjectCode = "taloven.auth.no-subject";

    // `connection`: the system bus in the app. `subject`: none when this process cannot be named,
    // and then every request fails without reaching polkit.
    explicit PolkitAuthenticator(QDBusConnection connection,
                                 std::optional<PolkitSubject> subject = PolkitSubject::thisProcess(),
                                 QString actionId = QString::fromLatin1(defaultActionId));

    // Without user interaction: yes when polkit would authorize at once or after a prompt.
    QCoro::Task<PolicyCheck> canEvaluate(AuthenticationPolicy policy) override;
    // With user interaction; waits for as long as the prompt stays open.
    QCoro::Task<PolicyEvaluation> evaluate(AuthenticationPolicy policy, QString reason) override;

private:
    // Throws AuthenticationError for a D-Bus error or a malformed answer.
    QCoro::Task<PolkitAuthorizationResult> checkAuthorization(std::uint32_t flags, int timeout);

    QDBusConnection m_connection;
    std::optional<PolkitSubject> m_subject;
    QString m_actionId;
};

} // namespace platform::auth
