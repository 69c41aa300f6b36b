#include "platform/appearance/PortalColorSchemeSource.hpp"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMetaType>

namespace platform::appearance {

namespace {

const QString settingChangedName = QStringLiteral("SettingChanged");

// QtDBus subscribes a receiver to a bus signal by the name of its slot only. The slot takes the
// whole message: one with a QDBusVariant parameter is passed over unless that type happens to be
// registered by name already.
const char* settingChangedSlot() {
    return SLOT(settingChanged(QDBusMessage));
}

bool isInteger(const QMetaType& type) {
    switch (type.id()) {
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

PortalColorSchemeSource::PortalColorSchemeSource(QDBusConnection connection, QObject* parent)
    : ColorSchemeSource(parent)
    , m_connection(std::move(connection)) {
    // Subscribed before the read is sent: the portal's changes after its answer reach us, and those
    // before it are in the answer. Both arrive in the order the portal sent them.
    m_connection.connect(QString::fromLatin1(service), QString::fromLatin1(path),
                         QString::fromLatin1(interface), settingChangedName, this, settingChangedSlot());
    read(QStringLiteral("Read"));
}

PortalColorSchemeSource::~PortalColorSchemeSource() {
    // Off the connection first: Qt may tear a connection down later on its own thread and reach into
    // every receiver still subscribed, and this one is being freed.
    m_connection.disconnect(QString::fromLatin1(service), QString::fromLatin1(path),
                            QString::fromLatin1(interface), settingChangedName, this, settingChangedSlot());
}

ColorScheme PortalColorSchemeSource::fromPortalValue(QVariant value) {
    while (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    if (!isInteger(value.metaType())) {
        return ColorScheme::noPreference;
    }
    switch (value.toLongLong()) {
    case 1:
        return ColorScheme::dark;
    case 2:
        return ColorScheme::light;
    default:
        return ColorScheme::noPreference;
    }
}

void PortalColorSchemeSource::read(const QString& method) {
    auto message = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                                  QString::fromLatin1(interface), method);
    message << QString::fromLatin1(appearanceNamespace) << QString::fromLatin1(colorSchemeKey);
    // Owned by this source: a source that goes first takes the answer's handling with it.
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(message), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this, [this, method](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            const QDBusPendingReply<QDBusVariant> reply = *finished;
            if (!reply.isError()) {
                apply(fromPortalValue(reply.argumentAt(0)));
            } else if (method == QLatin1String("Read") && reply.error().type() == QDBusError::UnknownMethod) {
                // A portal that has dropped the older method has the newer one.
                read(QStringLiteral("ReadOne"));
            }
        });
}

void PortalColorSchemeSource::settingChanged(const QDBusMessage& change) {
    const auto arguments = change.arguments();
    if (arguments.size() == 3 && arguments[0].toString() == QLatin1String(appearanceNamespace) &&
        arguments[1].toString() == QLatin1String(colorSchemeKey)) {
        apply(fromPortalValue(arguments[2]));
    }
}

void PortalColorSchemeSource::apply(ColorScheme scheme) {
    if (scheme == m_scheme) {
        return;
    }
    m_scheme = scheme;
    emit colorSchemeChanged();
}

} // namespace platform::appearance
