#pragma once

#include "ServiceThread.hpp"

#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

// A stand-in for the desktop's settings portal (org.freedesktop.portal.Settings), holding the
// appearance's colour scheme. Other settings are not found.
class SettingsPortalStub : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // How Read answers: with the value in a variant of its own as portals do, or bare, or with an
    // error, or by not knowing the method (a portal that has only ReadOne), or not yet (until
    // releaseHeld()).
    enum class ReadAnswer { nested, bare, notFound, unknownMethod, held };

    void setReadAnswer(ReadAnswer answer);
    // The value of "color-scheme" (a uint for a real portal).
    void setColorScheme(const QVariant& value);
    // Answers the held reads with the colour scheme now.
    void releaseHeld(QDBusConnection& connection);
    int reads() const;
    int readOnes() const;

public slots:
    QDBusVariant Read(const QString& settingNamespace, const QString& key);
    QDBusVariant ReadOne(const QString& settingNamespace, const QString& key);

private:
    bool isColorScheme(const QString& settingNamespace, const QString& key);

    mutable QMutex m_mutex;
    ReadAnswer m_answer = ReadAnswer::nested;
    QVariant m_colorScheme = 0u;
    QList<QDBusMessage> m_held;
    int m_reads = 0;
    int m_readOnes = 0;
};

// The stub on its own thread and connection, owning the portal's name on the given bus.
class SettingsPortalThread : public ServiceThread<SettingsPortalStub> {
public:
    explicit SettingsPortalThread(const QString& busAddress);

    // Sets the colour scheme and announces it as the portal does.
    void change(const QVariant& value);
    // Sends SettingChanged for any setting, without changing the stub's own.
    void announce(const QString& settingNamespace, const QString& key, const QVariant& value);
    void releaseHeld();

private:
    QDBusConnection connection() const;
};

// The portal's SettingChanged signal, from whichever connection sends it.
QDBusMessage settingChangedSignal(const QString& settingNamespace, const QString& key, const QVariant& value);
