#include "PrivateBus.hpp"
#include "TestCoreApplication.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

// A session service installed for the user, as a desktop's notification daemon is, whose program
// notes that it was started and dies of a signal at once.
class DyingUserService {
public:
    explicit DyingUserService(const QString& name) {
        const QDir services(m_dataHome.filePath(QStringLiteral("dbus-1/services")));
        services.mkpath(QStringLiteral("."));
        QFile file(services.filePath(name + QStringLiteral(".service")));
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=/bin/sh -c \"touch '%2'; kill -SEGV $$\"\n")
                       .arg(name, startedMark())
                       .toUtf8());
    }

    // The test's environment with this service's folder as the user's data folder.
    QProcessEnvironment environment() const {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dataHome.path());
        return environment;
    }
    bool started() const { return QFile::exists(startedMark()); }

private:
    QString startedMark() const { return m_dataHome.filePath(QStringLiteral("started")); }

    QTemporaryDir m_dataHome;
};

QDBusMessage busCall(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                          QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), method);
}

// A test that calls a service no stub serves must meet no program of the machine: on a desktop with
// a notification daemon installed, a bus that read the user's service files would start it.
TEST(PrivateBus, StartsNoServiceInstalledOnTheMachine) {
    testCoreApplication("platform_notifications_tests");
    const DyingUserService notifications(QStringLiteral("org.freedesktop.Notifications"));
    PrivateBus bus(notifications.environment());
    {
        auto connection = QDBusConnection::connectToBus(bus.address(), QStringLiteral("machine-services"));
        ASSERT_TRUE(connection.isConnected());
        const auto activatable = connection.call(busCall(QStringLiteral("ListActivatableNames")));
        ASSERT_EQ(activatable.type(), QDBusMessage::ReplyMessage) << activatable.errorMessage().toStdString();
        EXPECT_EQ(activatable.arguments().value(0).toStringList().join(' ').toStdString(),
                  "org.freedesktop.DBus");

        const auto answer = connection.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("GetServerInformation")));
        EXPECT_EQ(answer.errorName().toStdString(), "org.freedesktop.DBus.Error.ServiceUnknown")
            << answer.errorMessage().toStdString();
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("machine-services"));
    EXPECT_FALSE(notifications.started());
}

// A bus that does not start fails the test that wanted it, with the daemon's reason: a broken
// configuration must never pass for a machine without D-Bus.
TEST(PrivateBus, ABusThatDoesNotStartIsAnErrorThatSaysWhy) {
    testCoreApplication("platform_notifications_tests");
    QTemporaryDir folder;
    QFile config(folder.filePath(QStringLiteral("broken.conf")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("<busconfig><type>session</type><listen>nowhere:</listen></busconfig>\n");
    config.close();
    try {
        PrivateBus bus(QProcessEnvironment::systemEnvironment(), config.fileName());
        ADD_FAILURE() << "a bus at \"" << bus.address().toStdString() << "\"";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("nowhere"), std::string::npos) << error.what();
    }
}

} // namespace
