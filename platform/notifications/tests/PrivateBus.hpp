#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// A D-Bus daemon of the test's own, so that parallel tests never meet on one bus. It reads the tests'
// bus configuration, which activates no service of the machine: a name that no stub serves is unknown.
class PrivateBus {
public:
    // The daemon runs in `environment` (the test's own unless it says otherwise).
    explicit PrivateBus(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when no daemon could be started.
    const QString& address() const noexcept { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};
