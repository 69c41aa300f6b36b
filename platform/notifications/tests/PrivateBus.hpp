#pragma once

#include <QProcess>
#include <QString>

// A D-Bus daemon of the test's own, so that parallel tests never meet on one bus.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    // Empty when no daemon could be started.
    const QString& address() const noexcept { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};
