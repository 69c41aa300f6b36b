#pragma once

#include "backend/Credentials.hpp"
#include "backend/ServiceEnvironmentMapping.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace TVKAPI {

// Everything about the remote services that is configuration rather than code: which environment,
// its base addresses and the credentials.
struct ServiceConfiguration {
    static constexpr std::string_view kBaseUrlKey = "TALOVEN_BASE_URL";
    static constexpr std::string_view kJiraUrlKey = "TALOVEN_JIRA_URL";
    static constexpr std::string_view kApiCredentialKey = "TALOVEN_API_CREDENTIAL";
    static constexpr std::string_view kJiraCredentialKey = "TALOVEN_JIRA_CREDENTIAL";
    static constexpr std::string_view kServiceEnvironmentKey = "TALOVEN_SERVICE_ENV";

    // A setting by key; absent when it is not set.
    using Lookup = std::function<std::optional<std::string>(std::string_view key)>;

    // "local" in TALOVEN_SERVICE_ENV selects the local environment (http://localhost:9999 unless
    // TALOVEN_BASE_URL says otherwise); nothing, "" or "production" the production one, whose
    // addresses come from TALOVEN_BASE_URL and TALOVEN_JIRA_URL. Any other environment name throws
    // std::invalid_argument. Missing credentials stay empty.
    static ServiceConfiguration fromSettings(const Lookup& lookup);

    std::shared_ptr<const ServiceEnvironmentMapping> environment;
    Credentials credentials;
};

} // namespace TVKAPI
