#pragma once

#include "backend/ChannelService.hpp"
#include "backend/Credentials.hpp"
#include "backend/RemoteServiceConnection.hpp"
#include "backend/ServiceMapping.hpp"
#include "platform/http/HttpClient.hpp"

#include <memory>

namespace TVKAPI {

// Channel pictures over HTTP: a GET of the picture address, whose query is exactly one
// "indexableName" item. Thread-safe; keeps nothing between calls.
class RemoteChannelService final : public ChannelService {
public:
    RemoteChannelService(std::shared_ptr<const ServiceMapping> mapping, Credentials credentials,
                         const platform::http::HttpClient& client = platform::http::HttpClient::shared());

    std::string getChannelPicon(const GetChannelPiconRequest& request,
                                const platform::http::CancellationToken& cancellation = {}) const override;
    std::string getChannelPiconURL(const GetChannelPiconRequest& request) const override;

    const ServiceMapping& mapping() const noexcept { return m_connection.mapping(); }

private:
    RemoteServiceConnection m_connection;
};

} // namespace TVKAPI
