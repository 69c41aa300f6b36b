#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform::settings {

// The deployment's settings (service addresses, credentials, the crash reporter's address):
// an environment variable wins over the same key in the settings file; an empty value counts as
// absent. Read once at construction; thread-safe afterwards. Values are never logged.
class Configuration {
public:
    using Lookup = std::function<std::optional<std::string>(std::string_view key)>;

    Configuration(const QProcessEnvironment& environment, const QString& settingsFile);
    // A fixed set of values, for tests and headless runs.
    explicit Configuration(std::map<std::string, std::string, std::less<>> values);

    // The keys the app reads.
    static const std::vector<std::string>& knownKeys();

    std::optional<std::string> value(std::string_view key) const;
    Lookup lookup() const;

private:
    std::map<std::string, std::string, std::less<>> m_values;
};

} // namespace platform::settings
