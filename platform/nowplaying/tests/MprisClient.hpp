#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <vector>

// A remote control as playerctl is one: its own connection to the bus, and every blocking call made
// on a thread of its own while the test's main thread, where the player lives, runs its event loop.
// PropertiesChanged signals of the player arrive on the main thread and are kept.
class MprisClient : public QObject {
    Q_OBJECT
public:
    MprisClient(const QString& busAddress, QString service);
    ~MprisClient() override;

    QDBusMessage call(const QString& interface, const QString& method, const QVariantList& arguments = {});
    // Properties.Get; maps come back as QVariantMap.
    QVariant property(const QString& interface, const QString& name);
    QVariantMap metadata();
    QString introspect();
    QStringList busNames();

    struct Change {
        QString interface;
        QVariantMap changed;
    };
    const std::vector<Change>& changes() const noexcept { return m_changes; }

private slots:
    void propertiesChanged(const QDBusMessage& message);

private:
    QDBusMessage callOffMain(QDBusMessage message);

    QString m_connectionName;
    QDBusConnection m_connection;
    QString m_service;
    std::vector<Change> m_changes;
};

// Runs the main thread's event loop until the condition holds; the bound only stops a broken test.
bool spinUntil(const std::function<bool()>& condition);
