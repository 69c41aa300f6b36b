#pragma once

#include "platform/settings/UserDefaults.hpp"

#include <QSettings>

namespace platform::settings {

// User defaults in an INI file through QSettings. Main thread only, like QSettings itself here.
class SettingsUserDefaults final : public UserDefaults {
public:
    explicit SettingsUserDefaults(const QString& filePath);

    std::optional<QString> string(const QString& key) const override;
    void setString(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

private:
    mutable QSettings m_settings;
};

} // namespace platform::settings
