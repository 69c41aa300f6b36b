#include "PrivateBus.hpp"
#include "ServiceThread.hpp"
#include "TestCoreApplication.hpp"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <gtest/gtest.h>
#include <optional>

namespace {

const QString stubPath = QStringLiteral("/stub");

// Notes, as it goes, whether its connection still held it.
class RegisteredStub : public QObject {
public:
    ~RegisteredStub() override {
        if (m_heldAtTheEnd) {
            *m_heldAtTheEnd = QDBusConnection(m_connectionName).objectRegisteredAt(stubPath) == this;
        }
    }
    void reportInto(QString connectionName, std::optional<bool>& heldAtTheEnd) {
        m_connectionName = std::move(connectionName);
        m_heldAtTheEnd = &heldAtTheEnd;
    }

private:
    QString m_connectionName;
    std::optional<bool>* m_heldAtTheEnd = nullptr;
};

// A connection removed while an object of ours is still registered there is torn down later on Qt's
// D-Bus thread, which reaches into that object: it must not be one being freed on another thread.
TEST(ServiceThread, TheStubGoesWhileItsConnectionStillHoldsIt) {
    testCoreApplication("platform_notifications_tests");
    PrivateBus bus;
    std::optional<bool> heldAtTheEnd;
    {
        ServiceThread<RegisteredStub> service(bus.address(), QStringLiteral("registered-stub"),
                                              [&](QDBusConnection& connection, RegisteredStub& stub) {
                                                  stub.reportInto(connection.name(), heldAtTheEnd);
                                                  return connection.registerObject(stubPath, &stub);
                                              });
        ASSERT_TRUE(service.registered());
    }
    ASSERT_TRUE(heldAtTheEnd.has_value());
    EXPECT_TRUE(*heldAtTheEnd);
    EXPECT_FALSE(QDBusConnection(QStringLiteral("registered-stub")).isConnected()) << "removed after it";
}

} // namespace
