/*
 * Asks polkit's Authority over D-Bus whether this process may perform the app's action, and turns
 * the answer into the interface's results. Both canEvaluate() and evaluate() go through
 * checkAuthorization(). It builds the CheckAuthorization call from the stored subject and action
 * id, awaits the reply, and throws AuthenticationError for a missing subject, a D-Bus error or an
 * unexpected reply. The two public methods differ only in the flags and timeout they pass and in
 * how they read the result. Each catches AuthenticationError and returns it inside the answer.
 */
#include "platform/auth/PolkitAuthenticator.hpp"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <limits>
#include <qcoro/qcorodbuspendingcall.h>
#include <utility>

namespace platform::auth {

namespace {

// QtDBus's default for a request that needs no user.
constexpr int defaultTimeout = -1;
// The user may sit at the prompt for as long as they like (D-Bus's "infinite").
constexpr int promptTimeout = std::numeric_limits<int>::max();

// Only polkit's generic Failed error whose message names exactly this action id as not registered
// gets the dedicated code and the install hint. Any other error keeps its D-Bus error name as the
// code. For example, Failed with "Action org.other is not registered" while the action id is the
// app's stays a plain Failed error.
AuthenticationError errorOf(const QDBusMessage& reply, const QString& actionId) {
    const auto name = reply.errorName().toStdString();
    const auto message = reply.errorMessage();
    // polkit's whole answer for an action whose file is not in its actions folder.
    if (reply.errorName() == QStringLiteral("org.freedesktop.PolicyKit1.Error.Failed") &&
        message == QStringLiteral("Action %1 is not registered").arg(actionId)) {
        return AuthenticationError(AuthenticationError::actionNotRegisteredCode,
                                   "the authorization service does not know the action \"" +
                                       actionId.toStdString() +
                                       "\": its policy file is not installed (make install)");
    }
    // An empty error message falls back to the error name, so the description is not left blank.
    return AuthenticationError(name, message.isEmpty() ? name : message.toStdString());
}

AuthenticationError malformed(const QString& what) {
    return AuthenticationError(AuthenticationError::malformedReplyCode,
                               "unexpected answer from the authorization service: " + what.toStdString());
}

} // namespace

PolkitAuthenticator::PolkitAuthenticator(QDBusConnection connection, std::optional<PolkitSubject> subject,
                                         QString actionId)
    : m_connection(std::move(connection))
    , m_subject(std::move(subject))
    , m_actionId(std::move(actionId)) {
    // Registration must happen before any call, so that QVariant::fromValue and qdbus_cast can
    // marshal the subject, the details map and the result.
    PolkitSubject::registerType();
    PolkitAuthorizationResult::registerType();
}

// Every co_await awaits a named value: g++ 12 can destroy the temporaries of a co_await expression
// twice.
QCoro::Task<PolkitAuthorizationResult> PolkitAuthenticator::checkAuthorization(std::uint32_t flags,
                                                                               int timeout) {
    // Without a subject, polkit cannot be asked about this process, so the request fails here and
    // never goes on the bus.
    if (!m_subject) {
        throw AuthenticationError(noSubjectCode,
                                  "this process cannot be identified to the authorization service");
    }
    auto message =
        QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                       QString::fromLatin1(interface), QStringLiteral("CheckAuthorization"));
    // The arguments follow CheckAuthorization's order: subject, action id, empty details, flags
    // and an empty cancellation id.
    message << QVariant::fromValue(*m_subject) << m_actionId
            << QVariant::fromValue(PolkitAuthorizationResult::Details{}) << static_cast<uint>(flags)
            << QString();
    // The default timeout is used for canEvaluate. evaluate passes the largest int, so a slow user
    // at the prompt does not become a timeout error.
    const QDBusPendingCall call = m_connection.asyncCall(message, timeout);
    const QDBusMessage reply = co_await call;
    if (reply.type() == QDBusMessage::ErrorMessage) {
        throw errorOf(reply, m_actionId);
    }
    // Anything but exactly one (bba{ss}) structure is rejected unread, so only a well-formed reply
    // can ever yield isAuthorized.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QStringLiteral("(bba{ss})") ||
        reply.arguments().size() != 1) {
        throw malformed(QStringLiteral("signature \"%1\"").arg(reply.signature()));
    }
    co_return qdbus_cast<PolkitAuthorizationResult>(reply.arguments().constFirst());
}

QCoro::Task<PolicyCheck> PolkitAuthenticator::canEvaluate(AuthenticationPolicy) {
    try {
        auto pending = checkAuthorization(0, defaultTimeout);
        const auto result = co_await std::move(pending);
        // A challenge counts as yes here: the owner could authorize by answering a prompt, which
        // this call did not allow.
        if (result.isAuthorized || result.isChallenge) {
            co_return PolicyCheck{true, std::nullopt};
        }
        // The policy says no to this user outright: there is nothing to ask.
        co_return PolicyCheck{false, std::nullopt};
    } catch (const AuthenticationError& error) {
        co_return PolicyCheck{false, error};
    }
}

QCoro::Task<PolicyEvaluation> PolkitAuthenticator::evaluate(AuthenticationPolicy, QString) {
    try {
        auto pending = checkAuthorization(allowUserInteraction, promptTimeout);
        const auto result = co_await std::move(pending);
        if (result.isAuthorized) {
            co_return PolicyEvaluation{true, std::nullopt};
        }
        // Dismissal is checked before isChallenge, so a dismissal reported alongside a challenge
        // still reads as dismissed.
        if (result.details.value(QString::fromLatin1(PolkitAuthorizationResult::dismissedDetail)) ==
            QStringLiteral("true")) {
            co_return PolicyEvaluation{false, AuthenticationError(AuthenticationError::dismissedCode,
                                                                  "the authentication was dismissed")};
        }
        if (result.isChallenge) {
            // Still a challenge after allowing interaction: no agent was there to prompt.
            co_return PolicyEvaluation{false, AuthenticationError(AuthenticationError::noAgentCode,
                                                                  "no authentication agent could ask for "
                                                                  "the credentials")};
        }
        // A plain no, such as a wrong password: not authorized, no challenge and no dismissal
        // detail.
        co_return PolicyEvaluation{false, std::nullopt};
    } catch (const AuthenticationError& error) {
        co_return PolicyEvaluation{false, error};
    }
}

} // namespace platform::auth
