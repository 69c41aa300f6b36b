#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// A D-Bus daemon of the test's own, so that parallel tests never meet on one bus. It reads the tests'
// bus configuration, which activates no service of the machine: a name that no stub serves is unknown.
// A daemon that does not start throws std::runtime_error with its reason, which fails the test: the
// tests run where dbus-daemon is installed, so a bus that does not start is a fault, never a skip.
class PrivateBus {
public:
    // The daemon runs in `environment` (the test's own unless it says otherwise). Throws
    // std::runtime_error when it does not start.
    explicit PrivateBus(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    // The same with another bus configuration than the tests' one.
    PrivateBus(const QProcessEnvironment& environment, const QString& configFile);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const QString& address() const noexcept { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};
