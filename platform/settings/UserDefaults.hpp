#pragma once

#include <QString>
#include <optional>

namespace platform::settings {

// Small persistent values of the app (what the last news bulletin was shown for, and the like).
class UserDefaults {
public:
    virtual ~UserDefaults() = default;
    virtual std::optional<QString> string(const QString& key) const = 0;
    virtual void setString(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;
};

} // namespace platform::settings
