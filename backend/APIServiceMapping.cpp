/*
 * Builds the backend endpoint table by appending fixed paths to two base addresses. The API base
 * serves programmes, picons, films, series and playlist sharing, and the Jira base serves support
 * requests. Example: a base B gives programmesURL B + "/api/programme".
 */
#include "backend/APIServiceMapping.hpp"

namespace TVKAPI {

APIServiceMapping::APIServiceMapping(const ServiceEnvironmentMapping& environment)
    : APIServiceMapping(environment.baseUrl(), environment.baseJiraUrl()) {}

APIServiceMapping::APIServiceMapping(const std::string& baseUrl, const std::string& baseJiraUrl)
    : m_programmesURL(baseUrl + "/api/programme")
    , m_programmesByChannelsURL(baseUrl + "/api/programme/channels")
    , m_piconsURL(baseUrl + "/api/picon/channel")
    , m_movieURL(baseUrl + "/api/movie")
    , m_moviePosterURL(baseUrl + "/api/movie/poster")
    , m_movieCreditsURL(baseUrl + "/api/movie/credits")
    , m_tvSeriesURL(baseUrl + "/api/tvshow")
    , m_tvSeriesCreditsURL(baseUrl + "/api/tvshow/credits")
    , m_tvSeriesPosterURL(baseUrl + "/api/tvshow/poster")
    , m_shareFileURL(baseUrl + "/api/m3u/share/file")
    , m_shareRetrieveURL(baseUrl + "/api/m3u/share")
    , m_createJiraCustomerRequest(baseJiraUrl + "/rest/servicedeskapi/request")
    , m_attachJiraTemporaryFile(baseJiraUrl + "/rest/servicedeskapi/servicedesk")
    , m_createJiraAttachment(baseJiraUrl + "/rest/servicedeskapi/request")
    , m_serviceDeskId("1") {}

} // namespace TVKAPI
