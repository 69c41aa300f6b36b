/*
 * Implements the test's settings portal. SettingsPortalStub answers Read and ReadOne from a stored
 * value, and ReadAnswer chooses how Read behaves. SettingsPortalThread exports the stub under the
 * portal's path and service name and sends SettingChanged signals on its named connection. A mutex
 * guards the stub's fields because tests set answers and read counters while its slots answer bus
 * calls.
 */
#include "SettingsPortalStub.hpp"

#include "platform/appearance/PortalColorSchemeSource.hpp"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QMutexLocker>

using platform::appearance::PortalColorSchemeSource;

namespace {

const QString connectionName = QStringLiteral("settings-portal");

} // namespace

void SettingsPortalStub::setReadAnswer(ReadAnswer answer) {
    QMutexLocker lock(&m_mutex);
    m_answer = answer;
}

void SettingsPortalStub::setColorScheme(const QVariant& value) {
    QMutexLocker lock(&m_mutex);
    m_colorScheme = value;
}

// Answers every held Read with the value wrapped twice, as a nested Read would, then forgets them.
// The caller passes the portal's own connection so the replies come from the called service.
void SettingsPortalStub::releaseHeld(QDBusConnection& connection) {
    QMutexLocker lock(&m_mutex);
    for (const auto& call : std::as_const(m_held)) {
        connection.send(call.createReply(
            QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(m_colorScheme))))));
    }
    m_held.clear();
}

int SettingsPortalStub::reads() const {
    QMutexLocker lock(&m_mutex);
    return m_reads;
}

int SettingsPortalStub::readOnes() const {
    QMutexLocker lock(&m_mutex);
    return m_readOnes;
}

// For any other namespace or key, queues a NotFound error reply and returns false. The caller's
// empty return value is then not sent, because the error reply takes its place.
bool SettingsPortalStub::isColorScheme(const QString& settingNamespace, const QString& key) {
    if (settingNamespace == QLatin1String(PortalColorSchemeSource::appearanceNamespace) &&
        key == QLatin1String(PortalColorSchemeSource::colorSchemeKey)) {
        return true;
    }
    sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                   QStringLiteral("Requested setting not found"));
    return false;
}

// Counts every call, including those answered with an error or held, so tests can tell a single
// Read from a retried one.
QDBusVariant SettingsPortalStub::Read(const QString& settingNamespace, const QString& key) {
    QMutexLocker lock(&m_mutex);
    ++m_reads;
    switch (m_answer) {
    case ReadAnswer::unknownMethod:
        sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method"));
        return {};
    case ReadAnswer::notFound:
        sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                       QStringLiteral("Requested setting not found"));
        return {};
    case ReadAnswer::held:
        // setDelayedReply stops Qt from replying with the return value; the message is kept until
        // releaseHeld.
        setDelayedReply(true);
        m_held.append(message());
        return {};
    case ReadAnswer::bare:
        return isColorScheme(settingNamespace, key) ? QDBusVariant(m_colorScheme) : QDBusVariant();
    case ReadAnswer::nested:
        break;
    }
    // nested wraps the value in a variant inside the reply's variant, the shape fromPortalValue
    // must unwrap twice.
    return isColorScheme(settingNamespace, key)
               ? QDBusVariant(QVariant::fromValue(QDBusVariant(m_colorScheme)))
               : QDBusVariant();
}

// ReadOne ignores m_answer and always answers with a single variant.
QDBusVariant SettingsPortalStub::ReadOne(const QString& settingNamespace, const QString& key) {
    QMutexLocker lock(&m_mutex);
    ++m_readOnes;
    return isColorScheme(settingNamespace, key) ? QDBusVariant(m_colorScheme) : QDBusVariant();
}

// Registration succeeds only if the object is exported and the service name is granted outright,
// not queued behind an earlier owner.
SettingsPortalThread::SettingsPortalThread(const QString& busAddress)
    : ServiceThread(busAddress, connectionName, [](QDBusConnection& connection, SettingsPortalStub& stub) {
        // Owned, not only asked for: a portal that has just left may hold the name still.
        return connection.registerObject(QString::fromLatin1(PortalColorSchemeSource::path), &stub,
                                         QDBusConnection::ExportAllSlots) &&
               connection.interface()->registerService(QString::fromLatin1(
                   PortalColorSchemeSource::service)) == QDBusConnectionInterface::ServiceRegistered;
    }) {}

// Stores the value before announcing it, so a Read made after the signal matches the signal.
void SettingsPortalThread::change(const QVariant& value) {
    stub().setColorScheme(value);
    announce(QString::fromLatin1(PortalColorSchemeSource::appearanceNamespace),
             QString::fromLatin1(PortalColorSchemeSource::colorSchemeKey), value);
}

void SettingsPortalThread::announce(const QString& settingNamespace, const QString& key,
                                    const QVariant& value) {
    connection().send(settingChangedSignal(settingNamespace, key, value));
}

void SettingsPortalThread::releaseHeld() {
    auto portal = connection();
    stub().releaseHeld(portal);
}

// Looks the thread's connection up by its fixed name on each call.
QDBusConnection SettingsPortalThread::connection() const {
    return QDBusConnection(connectionName);
}

// Builds the portal's SettingChanged signal with the value wrapped in one variant. Both the thread
// and tests that forge the signal from another connection use it.
QDBusMessage settingChangedSignal(const QString& settingNamespace, const QString& key,
                                  const QVariant& value) {
    auto signal = QDBusMessage::createSignal(QString::fromLatin1(PortalColorSchemeSource::path),
                                             QString::fromLatin1(PortalColorSchemeSource::interface),
                                             QStringLiteral("SettingChanged"));
    signal << settingNamespace << key << QVariant::fromValue(QDBusVariant(value));
    return signal;
}
