/*
 * Stores both addresses as given; this constructor replaces the localhost default.
 */
#include "backend/LocalServiceEnvironmentMapping.hpp"

namespace TVKAPI {

LocalServiceEnvironmentMapping::LocalServiceEnvironmentMapping(std::string baseUrl, std::string baseJiraUrl)
    : m_baseUrl(std::move(baseUrl))
    , m_baseJiraUrl(std::move(baseJiraUrl)) {}

} // namespace TVKAPI
