/*
 * Fake notification service that records each Notify and GetServerInformation call under a mutex,
 * because it serves on its own thread while tests read from the main thread. StubThread registers
 * it at the standard object path and claims the service name.
 */
#include "NotificationServerStub.hpp"

#include <QMutexLocker>

QList<ReceivedNotification> NotificationServerStub::received() const {
    QMutexLocker lock(&m_mutex);
    return m_received;
}

int NotificationServerStub::serverInformationCalls() const {
    QMutexLocker lock(&m_mutex);
    return m_serverInformationCalls;
}

void NotificationServerStub::holdReplies() {
    QMutexLocker lock(&m_mutex);
    m_holding = true;
}

uint NotificationServerStub::Notify(const QString& appName, uint replacesId, const QString&,
                                    const QString& summary, const QString& body, const QStringList&,
                                    const QVariantMap& hints, int expireTimeout) {
    QMutexLocker lock(&m_mutex);
    m_received.append(ReceivedNotification{appName, replacesId, summary, body, hints, expireTimeout});
    if (m_holding) {
        // A delayed reply tells QtDBus this slot answers later. The stub never answers, so the
        // caller's call stays pending until the bus goes.
        setDelayedReply(true);
    }
    // A non-zero replaces id is echoed back; otherwise the counter gives 1 to the first new
    // notification, then 2, and so on.
    return replacesId != 0 ? replacesId : ++m_lastId;
}

QString NotificationServerStub::GetServerInformation(QString& vendor, QString& version,
                                                     QString& specVersion) {
    QMutexLocker lock(&m_mutex);
    ++m_serverInformationCalls;
    if (m_holding) {
        setDelayedReply(true);
    }
    vendor = "test";
    version = "1";
    specVersion = "1.2";
    return "stub";
}

StubThread::StubThread(const QString& busAddress)
    : ServiceThread(busAddress, QStringLiteral("stub"),
                    [](QDBusConnection& connection, NotificationServerStub& stub) {
                        return connection.registerObject("/org/freedesktop/Notifications", &stub,
                                                         QDBusConnection::ExportAllSlots) &&
                               connection.registerService("org.freedesktop.Notifications");
                    }) {}
