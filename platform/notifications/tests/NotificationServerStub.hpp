#pragma once

#include "ServiceThread.hpp"

#include <QDBusConnection>
#include <QDBusContext>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// A small org.freedesktop.Notifications service. It runs on a thread of its own with its own
// connection, so that the client's calls never wait on the client's thread.
struct ReceivedNotification {
    QString appName;
    uint replacesId = 0;
    QString summary;
    QString body;
    QVariantMap hints;
    int expireTimeout = 0;
};

class NotificationServerStub : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QList<ReceivedNotification> received() const;
    int serverInformationCalls() const;
    // From now on calls are recorded but never answered, so that they stay in flight.
    void holdReplies();

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion);

private:
    mutable QMutex m_mutex;
    QList<ReceivedNotification> m_received;
    int m_serverInformationCalls = 0;
    uint m_lastId = 0;
    bool m_holding = false;
};

// Starts the stub on its own thread and connection to the given bus.
class StubThread : public ServiceThread<NotificationServerStub> {
public:
    explicit StubThread(const QString& busAddress);
};
