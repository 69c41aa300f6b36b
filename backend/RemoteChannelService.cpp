/*
 * Builds a channel picture address from the mapping's picons address plus one encoded query item.
 * It fetches that address through the connection, which holds the mapping, credentials and client
 * for every call.
 */
#include "backend/RemoteChannelService.hpp"

#include "backend/BackendDataResponseSerializer.hpp"
#include "platform/http/HttpRequest.hpp"
#include "platform/http/UrlComponents.hpp"

#include <utility>

namespace TVKAPI {

using platform::http::UrlComponents;

RemoteChannelService::RemoteChannelService(std::shared_ptr<const ServiceMapping> mapping,
                                           Credentials credentials, const platform::http::HttpClient& client)
    : m_connection(std::move(mapping), std::move(credentials), client) {}

std::string RemoteChannelService::getChannelPiconURL(const GetChannelPiconRequest& request) const {
    // Indexable names come from downloaded playlists: encoded, they stay one query value.
    return UrlComponents::withQuery(mapping().piconsURL(), {{"indexableName", request.channel}});
}

std::string
RemoteChannelService::getChannelPicon(const GetChannelPiconRequest& request,
                                      const platform::http::CancellationToken& cancellation) const {
    // Reuses getChannelPiconURL, so the fetched address is always the one that method returns; the
    // body is read by BackendDataResponseSerializer.
    return m_connection.send(platform::http::HttpRequest::get(getChannelPiconURL(request)),
                             BackendDataResponseSerializer(), cancellation);
}

} // namespace TVKAPI
