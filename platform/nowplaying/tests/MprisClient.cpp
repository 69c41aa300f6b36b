#include "MprisClient.hpp"

#include "platform/tests/support/ProcessUntil.hpp"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusVariant>
#include <chrono>
#include <future>

namespace {

const char* mprisPath = "/org/mpris/MediaPlayer2";
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString propertiesChangedName = QStringLiteral("PropertiesChanged");

QVariant unwrap(QVariant value) {
    if (value.canConvert<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    if (value.canConvert<QDBusArgument>()) {
        const auto argument = value.value<QDBusArgument>();
        if (argument.currentType() == QDBusArgument::MapType) {
            return qdbus_cast<QVariantMap>(argument);
        }
        if (argument.currentType() == QDBusArgument::ArrayType) {
            return qdbus_cast<QStringList>(argument);
        }
    }
    return value;
}

} // namespace

bool spinUntil(const std::function<bool()>& condition) {
    return testsupport::processUntil(condition);
}

MprisClient::MprisClient(const QString& busAddress, QString service)
    : m_connectionName(QStringLiteral("mpris-client-%1").arg(reinterpret_cast<quintptr>(this)))
    , m_connection(QDBusConnection::connectToBus(busAddress, m_connectionName))
    , m_service(std::move(service)) {
    m_connection.connect(m_service, QString::fromLatin1(mprisPath), propertiesInterface,
                         propertiesChangedName, this, SLOT(propertiesChanged(QDBusMessage)));
}

MprisClient::~MprisClient() {
    // Off the connection before it is removed: Qt tears a removed connection down later on its own thread
    // and reaches into every receiver of its signals, and this one is being freed here.
    m_connection.disconnect(m_service, QString::fromLatin1(mprisPath), propertiesInterface,
                            propertiesChangedName, this, SLOT(propertiesChanged(QDBusMessage)));
    QDBusConnection::disconnectFromBus(m_connectionName);
}

QDBusMessage MprisClient::callOffMain(QDBusMessage message) {
    auto reply = std::async(std::launch::async, [this, message] { return m_connection.call(message); });
    spinUntil([&reply] { return reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    return reply.get();
}

QDBusMessage MprisClient::call(const QString& interface, const QString& method,
                               const QVariantList& arguments) {
    auto message =
        QDBusMessage::createMethodCall(m_service, QString::fromLatin1(mprisPath), interface, method);
    message.setArguments(arguments);
    return callOffMain(message);
}

QVariant MprisClient::property(const QString& interface, const QString& name) {
    const auto reply =
        call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"), {interface, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return {};
    }
    return unwrap(reply.arguments().constFirst());
}

QVariantMap MprisClient::metadata() {
    return property(QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Metadata")).toMap();
}

QString MprisClient::introspect() {
    const auto reply =
        call(QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    return reply.arguments().isEmpty() ? QString() : reply.arguments().constFirst().toString();
}

QStringList MprisClient::busNames() {
    const auto message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
    const auto reply = callOffMain(message);
    return reply.arguments().isEmpty() ? QStringList() : reply.arguments().constFirst().toStringList();
}

void MprisClient::propertiesChanged(const QDBusMessage& message) {
    const auto arguments = message.arguments();
    if (arguments.size() < 2) {
        return;
    }
    auto changed = qdbus_cast<QVariantMap>(arguments.at(1).value<QDBusArgument>());
    for (auto it = changed.begin(); it != changed.end(); ++it) {
        *it = unwrap(*it);
    }
    m_changes.push_back(Change{arguments.at(0).toString(), changed});
}
