#include "backend/RemoteChannelService.hpp"

#include "backend/BackendDataResponseSerializer.hpp"
#include "backend/BackendRequestInterceptor.hpp"
#include "platform/http/HttpRequest.hpp"
#include "platform/http/UrlComponents.hpp"

#include <stdexcept>

namespace TVKAPI {

using platform::http::UrlComponents;

RemoteChannelService::RemoteChannelService(std::shared_ptr<const ServiceMapping> mapping,
                                           Credentials credentials, const platform::http::HttpClient& client)
    : m_mapping(std::move(mapping))
    , m_credentials(std::move(credentials))
    , m_client(client) {
    if (!m_mapping) {
        throw std::invalid_argument("a service needs an endpoint table");
    }
}

std::string RemoteChannelService::getChannelPiconURL(const GetChannelPiconRequest& request) const {
    // Indexable names come from downloaded playlists: encoded, they stay one query value.
    return UrlComponents::withQuery(m_mapping->piconsURL(), {{"indexableName", request.channel}});
}

std::string
RemoteChannelService::getChannelPicon(const GetChannelPiconRequest& request,
                                      const platform::http::CancellationToken& cancellation) const {
    BackendRequestInterceptor interceptor(m_credentials.apiCredential);
    return m_client.send(platform::http::HttpRequest::get(getChannelPiconURL(request)),
                         BackendDataResponseSerializer(), &interceptor, cancellation);
}

} // namespace TVKAPI
