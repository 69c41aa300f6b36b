/*
 * Runs dbus-daemon as a child process in the given environment and with the given configuration,
 * takes the bus address from the first line it prints on standard output, and terminates it on
 * destruction. A daemon that prints no address is killed and reported through std::runtime_error
 * with its standard error.
 */
#include "PrivateBus.hpp"

#include <stdexcept>

PrivateBus::PrivateBus(const QProcessEnvironment& environment)
    : PrivateBus(environment, QStringLiteral(TALOVEN_TEST_BUS_CONFIG)) {}

PrivateBus::PrivateBus(const QProcessEnvironment& environment, const QString& configFile) {
    m_daemon.setProcessEnvironment(environment);
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + configFile, QStringLiteral("--nofork"),
                    QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(10000)) {
        throw std::runtime_error("the private bus did not start: dbus-daemon: " +
                                 m_daemon.errorString().toStdString());
    }
    // Waits until a whole line is buffered. It gives up when no output comes within 10 s or the
    // process ends, and then readLine returns nothing.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    // An empty address means no line came. Waiting for the killed daemon to finish lets its
    // remaining standard error be collected before it is quoted.
    if (m_address.isEmpty()) {
        m_daemon.kill();
        m_daemon.waitForFinished(10000);
        throw std::runtime_error("the private bus did not start: " +
                                 m_daemon.readAllStandardError().trimmed().toStdString());
    }
}

PrivateBus::~PrivateBus() {
    // Only a daemon still running is terminated; one that has already exited needs nothing.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        m_daemon.waitForFinished(10000);
    }
}
