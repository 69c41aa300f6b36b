/*
 * Reads and writes user defaults in an INI file through QSettings. Every change is synced at once,
 * so a new instance on the same path reads it.
 */
#include "platform/settings/SettingsUserDefaults.hpp"

namespace platform::settings {

SettingsUserDefaults::SettingsUserDefaults(const QString& filePath)
    : m_settings(filePath, QSettings::IniFormat) {}

std::optional<QString> SettingsUserDefaults::string(const QString& key) const {
    // A missing key gives an invalid QVariant, so it reads as absent.
    const auto value = m_settings.value(key);
    // Only a text counts as a stored text.
    if (!value.isValid() || value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return value.toString();
}

void SettingsUserDefaults::setString(const QString& key, const QString& value) {
    m_settings.setValue(key, value);
    // Flushing here lets another instance on the same path see the value at once.
    m_settings.sync();
}

void SettingsUserDefaults::remove(const QString& key) {
    m_settings.remove(key);
    m_settings.sync();
}

} // namespace platform::settings
