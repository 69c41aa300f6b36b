/*
 * Stores both addresses as given, with no check of their form.
 */
#include "backend/ProdServiceEnvironmentMapping.hpp"

namespace TVKAPI {

ProdServiceEnvironmentMapping::ProdServiceEnvironmentMapping(std::string baseUrl, std::string baseJiraUrl)
    : m_baseUrl(std::move(baseUrl))
    , m_baseJiraUrl(std::move(baseJiraUrl)) {}

} // namespace TVKAPI
