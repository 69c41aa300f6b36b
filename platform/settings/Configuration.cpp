#include "platform/settings/Configuration.hpp"

#include <QFileInfo>
#include <QSettings>

namespace platform::settings {

const std::vector<std::string>& Configuration::knownKeys() {
    static const std::vector<std::string> keys{
        "TALOVEN_BASE_URL",    "TALOVEN_JIRA_URL",  "TALOVEN_API_CREDENTIAL",     "TALOVEN_JIRA_CREDENTIAL",
        "TALOVEN_SERVICE_ENV", "TALOVEN_CRASH_DSN", "TALOVEN_RENDERER_DISCOVERER"};
    return keys;
}

Configuration::Configuration(const QProcessEnvironment& environment, const QString& settingsFile) {
    std::optional<QSettings> file;
    if (!settingsFile.isEmpty() && QFileInfo::exists(settingsFile)) {
        file.emplace(settingsFile, QSettings::IniFormat);
    }
    for (const auto& key : knownKeys()) {
        const auto name = QString::fromStdString(key);
        QString value = environment.value(name);
        if (value.isEmpty() && file) {
            value = file->value(name).toString();
        }
        if (!value.isEmpty()) {
            m_values.emplace(key, value.toStdString());
        }
    }
}

Configuration::Configuration(std::map<std::string, std::string, std::less<>> values)
    : m_values(std::move(values)) {
    std::erase_if(m_values, [](const auto& entry) { return entry.second.empty(); });
}

std::optional<std::string> Configuration::value(std::string_view key) const {
    const auto found = m_values.find(key);
    if (found == m_values.end()) {
        return std::nullopt;
    }
    return found->second;
}

Configuration::Lookup Configuration::lookup() const {
    return [values = m_values](std::string_view key) -> std::optional<std::string> {
        const auto found = values.find(key);
        if (found == values.end()) {
            return std::nullopt;
        }
        return found->second;
    };
}

} // namespace platform::settings
