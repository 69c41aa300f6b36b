#pragma once

#include "backend/ServiceEnvironmentMapping.hpp"

namespace TVKAPI {

// The production services. Their addresses are settings the caller supplies (see
// ServiceConfiguration); made without them, both are empty and every request fails with an
// invalid address instead of reaching a host built into the program.
class ProdServiceEnvironmentMapping final : public ServiceEnvironmentMapping {
public:
    ProdServiceEnvironmentMapping() = default;
    ProdServiceEnvironmentMapping(std::string baseUrl, std::string baseJiraUrl);

    std::string baseUrl() const override { return m_baseUrl; }
    std::string baseJiraUrl() const override { return m_baseJiraUrl; }
    void setBaseUrl(std::string baseUrl) { m_baseUrl = std::move(baseUrl); }
    void setBaseJiraUrl(std::string baseJiraUrl) { m_baseJiraUrl = std::move(baseJiraUrl); }

private:
    std::string m_baseUrl;
    std::string m_baseJiraUrl;
};

} // namespace TVKAPI
