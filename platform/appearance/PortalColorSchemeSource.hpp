#pragma once

#include "platform/appearance/ColorSchemeSource.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariant>

namespace platform::appearance {

// The colour scheme the desktop publishes through its settings portal ("color-scheme" of
// "org.freedesktop.appearance"): read once as it is made, without waiting for the answer, then
// followed through the portal's SettingChanged signal. No portal, an error, or a value other than
// 1 (dark) or 2 (light) is no preference; none of it is reported. Main thread only; the connection
// is one that lives on the main thread.
class PortalColorSchemeSource final : public ColorSchemeSource {
    Q_OBJECT
public:
    static constexpr const char* service = "org.freedesktop.portal.Desktop";
    static constexpr const char* path = "/org/freedesktop/portal/desktop";
    static constexpr const char* interface = "org.freedesktop.portal.Settings";
    static constexpr const char* appearanceNamespace = "org.freedesktop.appearance";
    static constexpr const char* colorSchemeKey = "color-scheme";

    explicit PortalColorSchemeSource(QDBusConnection connection, QObject* parent = nullptr);
    ~PortalColorSchemeSource() override;
    PortalColorSchemeSource(const PortalColorSchemeSource&) = delete;
    PortalColorSchemeSource& operator=(const PortalColorSchemeSource&) = delete;

    ColorScheme colorScheme() const override { return m_scheme; }

    // The scheme of a portal value, which may sit in one variant or more (Read nests it in one of
    // its own); anything but an integer 1 or 2 is no preference.
    static ColorScheme fromPortalValue(QVariant value);

private slots:
    void settingChanged(const QDBusMessage& change);

private:
    void read(const QString& method);
    void apply(ColorScheme scheme);

    QDBusConnection m_connection;
    ColorScheme m_scheme = ColorScheme::noPreference;
};

} // namespace platform::appearance
