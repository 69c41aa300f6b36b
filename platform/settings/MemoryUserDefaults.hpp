#pragma once

#include "platform/settings/UserDefaults.hpp"

#include <QHash>

namespace platform::settings {

// The double: user defaults that live in memory only.
class MemoryUserDefaults final : public UserDefaults {
public:
    std::optional<QString> string(const QString& key) const override;
    void setString(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

    int writeCount() const noexcept { return m_writes; }

private:
    QHash<QString, QString> m_values;
    int m_writes = 0;
};

} // namespace platform::settings
