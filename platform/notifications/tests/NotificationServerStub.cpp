#include "NotificationServerStub.hpp"

#include <QMetaObject>

QList<ReceivedNotification> NotificationServerStub::received() const {
    QMutexLocker lock(&m_mutex);
    return m_received;
}

int NotificationServerStub::serverInformationCalls() const {
    QMutexLocker lock(&m_mutex);
    return m_serverInformationCalls;
}

uint NotificationServerStub::Notify(const QString& appName, uint replacesId, const QString&,
                                    const QString& summary, const QString& body, const QStringList&,
                                    const QVariantMap& hints, int expireTimeout) {
    QMutexLocker lock(&m_mutex);
    m_received.append(ReceivedNotification{appName, replacesId, summary, body, hints, expireTimeout});
    return replacesId != 0 ? replacesId : ++m_lastId;
}

QString NotificationServerStub::GetServerInformation(QString& vendor, QString& version,
                                                     QString& specVersion) {
    QMutexLocker lock(&m_mutex);
    ++m_serverInformationCalls;
    vendor = "test";
    version = "1";
    specVersion = "1.2";
    return "stub";
}

StubThread::StubThread(const QString& busAddress) {
    m_stub = new NotificationServerStub; // deleted on its thread when the thread finishes
    m_stub->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_stub, &QObject::deleteLater);
    m_thread.start();
    QMetaObject::invokeMethod(
        m_stub,
        [this, busAddress] {
            auto connection = QDBusConnection::connectToBus(busAddress, QStringLiteral("stub"));
            m_registered = connection.isConnected() &&
                           connection.registerObject("/org/freedesktop/Notifications", m_stub,
                                                     QDBusConnection::ExportAllSlots) &&
                           connection.registerService("org.freedesktop.Notifications");
        },
        Qt::BlockingQueuedConnection);
}

StubThread::~StubThread() {
    QMetaObject::invokeMethod(
        m_stub, [] { QDBusConnection::disconnectFromBus(QStringLiteral("stub")); },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}
