/*
 * Turns looked-up settings into an environment mapping and credentials. The environment name picks
 * the mapping class. The base URL stays optional so the local case can tell "unset or empty" from
 * a given value. Credentials default to empty strings.
 */
#include "backend/ServiceConfiguration.hpp"

#include "backend/LocalServiceEnvironmentMapping.hpp"
#include "backend/ProdServiceEnvironmentMapping.hpp"

namespace TVKAPI {

ServiceConfiguration ServiceConfiguration::fromSettings(const Lookup& lookup) {
    // Maps an absent setting to an empty string, so absent and empty are treated alike here.
    const auto setting = [&](std::string_view key) {
        return lookup(key).value_or(std::string());
    };
    const std::string environmentName = setting(kServiceEnvironmentKey);
    // Kept optional: the local branch falls back to its default both when this is absent and when
    // it is empty.
    const std::optional<std::string> baseUrl = lookup(kBaseUrlKey);
    const std::string jiraUrl = setting(kJiraUrlKey);

    ServiceConfiguration configuration;
    if (environmentName == "local") {
        configuration.environment = std::make_shared<LocalServiceEnvironmentMapping>(
            baseUrl && !baseUrl->empty() ? *baseUrl : LocalServiceEnvironmentMapping::kDefaultBaseUrl,
            jiraUrl);
    } else if (environmentName.empty() || environmentName == "production") {
        // Production accepts an absent base URL and builds its mapping on "".
        configuration.environment =
            std::make_shared<ProdServiceEnvironmentMapping>(baseUrl.value_or(""), jiraUrl);
    } else {
        // The check is case-sensitive, so "Local" or "PRODUCTION" end here.
        throw std::invalid_argument("unknown service environment in TALOVEN_SERVICE_ENV");
    }
    configuration.credentials.apiCredential = setting(kApiCredentialKey);
    configuration.credentials.jiraCredential = setting(kJiraCredentialKey);
    return configuration;
}

} // namespace TVKAPI
