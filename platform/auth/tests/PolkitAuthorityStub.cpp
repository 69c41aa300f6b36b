/*
 * Serves CheckAuthorization for tests as a D-Bus virtual object. Each well-formed call is recorded
 * and answered by the next StubAnswer in the queue, or denied once the queue is empty. queue and
 * received run on the test thread while handleMessage runs on the service thread, so all three
 * touch m_script and m_received only under m_mutex. AuthorityThread registers the argument types,
 * then the object, then the service name on its own connection.
 */
#include "PolkitAuthorityStub.hpp"

#include "platform/auth/PolkitAuthenticator.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMutexLocker>

using platform::auth::PolkitAuthenticator;
using platform::auth::PolkitAuthorizationResult;
using platform::auth::PolkitSubject;

void PolkitAuthorityStub::queue(StubAnswer answer) {
    QMutexLocker lock(&m_mutex);
    m_script.push_back(std::move(answer));
}

QList<ReceivedCheck> PolkitAuthorityStub::received() const {
    QMutexLocker lock(&m_mutex);
    return m_received;
}

QString PolkitAuthorityStub::introspect(const QString&) const {
    return {};
}

bool PolkitAuthorityStub::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    // Anything but CheckAuthorization on the authority interface is reported as not handled.
    if (message.interface() != QLatin1String(PolkitAuthenticator::interface) ||
        message.member() != QStringLiteral("CheckAuthorization")) {
        return false;
    }
    const auto arguments = message.arguments();
    // A call of another shape gets an InvalidArgs error naming the signature it had and counts as
    // handled. It is not recorded and takes no answer from the queue.
    if (message.signature() != QStringLiteral("(sa{sv})sa{ss}us") || arguments.size() != 5) {
        connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                                 QStringLiteral("bad arguments: ") + message.signature()));
        return true;
    }
    ReceivedCheck check;
    check.subject = qdbus_cast<PolkitSubject>(arguments.at(0));
    check.actionId = arguments.at(1).toString();
    check.details = qdbus_cast<QMap<QString, QString>>(arguments.at(2));
    check.flags = arguments.at(3).toUInt();
    check.cancellationId = arguments.at(4).toString();

    // This is the answer when the script is empty: a plain denial, not a challenge.
    StubAnswer answer = StubAnswer::authorized(false);
    {
        // The lock covers only the record and the pop; the reply is sent after it is released.
        QMutexLocker lock(&m_mutex);
        m_received.append(check);
        if (!m_script.empty()) {
            answer = std::move(m_script.front());
            m_script.pop_front();
        }
    }
    switch (answer.kind) {
    case StubAnswer::Kind::result:
        connection.send(message.createReply(QVariant::fromValue(answer.result)));
        break;
    case StubAnswer::Kind::error:
        connection.send(message.createErrorReply(answer.errorName, answer.errorMessage));
        break;
    case StubAnswer::Kind::wrongSignature:
        // Two booleans instead of the result structure, so this reply carries a signature that a
        // result reply never has.
        connection.send(message.createReply(QVariantList{true, false}));
        break;
    }
    return true;
}

AuthorityThread::AuthorityThread(const QString& busAddress)
    : ServiceThread(busAddress, QStringLiteral("authority"),
                    [](QDBusConnection& connection, PolkitAuthorityStub& stub) {
                        // Before the first check arrives: the stub reads and answers these types.
                        PolkitSubject::registerType();
                        PolkitAuthorizationResult::registerType();
                        // With &&, the service name is claimed only after the object was
                        // registered at the path.
                        return connection.registerVirtualObject(QLatin1String(PolkitAuthenticator::path),
                                                                &stub) &&
                               connection.registerService(QLatin1String(PolkitAuthenticator::service));
                    }) {}
