#pragma once

#include "backend/ServiceEnvironmentMapping.hpp"

namespace TVKAPI {

// A backend on this machine (plain http, port 9999) for development and end-to-end tests, with the
// production issue tracker.
class LocalServiceEnvironmentMapping final : public ServiceEnvironmentMapping {
public:
    static constexpr const char* kDefaultBaseUrl = "http://localhost:9999";

    LocalServiceEnvironmentMapping() = default;
    LocalServiceEnvironmentMapping(std::string baseUrl, std::string baseJiraUrl);

    std::string baseUrl() const override { return m_baseUrl; }
    std::string baseJiraUrl() const override { return m_baseJiraUrl; }
    void setBaseUrl(std::string baseUrl) { m_baseUrl = std::move(baseUrl); }
    void setBaseJiraUrl(std::string baseJiraUrl) { m_baseJiraUrl = std::move(baseJiraUrl); }

private:
    std::string m_baseUrl = kDefaultBaseUrl;
    std::string m_baseJiraUrl;
};

} // namespace TVKAPI
