#include "backend/RemoteProgrammeService.hpp"

#include "backend/BackendRequestInterceptor.hpp"
#include "backend/JsonRequest.hpp"

#include <stdexcept>

namespace TVKAPI {

using platform::http::HttpMethod;

RemoteProgrammeService::RemoteProgrammeService(std::shared_ptr<const ServiceMapping> mapping,
                                               Credentials credentials,
                                               const platform::http::HttpClient& client)
    : m_mapping(std::move(mapping))
    , m_credentials(std::move(credentials))
    , m_client(client) {
    if (!m_mapping) {
        throw std::invalid_argument("a service needs an endpoint table");
    }
}

std::vector<Programme>
RemoteProgrammeService::getProgrammesByChannel(const GetProgrammesByChannelRequest& request,
                                               const platform::http::CancellationToken& cancellation) const {
    BackendRequestInterceptor interceptor(m_credentials.apiCredential);
    return sendJsonRequest<std::vector<Programme>>(m_client, HttpMethod::post, m_mapping->programmesURL(),
                                                   request, interceptor, cancellation);
}

std::vector<Programme>
RemoteProgrammeService::getProgrammesByChannels(const GetProgrammesByChannelsRequest& request,
                                                const platform::http::CancellationToken& cancellation) const {
    BackendRequestInterceptor interceptor(m_credentials.apiCredential);
    return sendJsonRequest<std::vector<Programme>>(
        m_client, HttpMethod::post, m_mapping->programmesByChannelsURL(), request, interceptor, cancellation);
}

CustomEPG
RemoteProgrammeService::createCustomEPGEntry(const CreateCustomEPGEntryRequest& request,
                                             const platform::http::CancellationToken& cancellation) const {
    BackendRequestInterceptor interceptor(m_credentials.apiCredential);
    return sendJsonRequest<CustomEPG>(m_client, HttpMethod::put, m_mapping->programmesURL(), request,
                                      interceptor, cancellation);
}

} // namespace TVKAPI
