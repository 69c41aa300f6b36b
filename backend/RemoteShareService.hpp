#pragma once

#include "backend/Credentials.hpp"
#include "backend/RemoteServiceConnection.hpp"
#include "backend/ServiceMapping.hpp"
#include "backend/ShareService.hpp"
#include "platform/http/HttpClient.hpp"

#include <memory>

namespace TVKAPI {

// Playlist sharing over HTTP. The fetch is a GET whose query holds the ticket and, because the
// backend reads it there, the password; HttpError texts never hold an address, and nothing here
// logs. The upload is a multipart POST of the password and the file, whose answer must be 2xx.
// Thread-safe; keeps nothing between calls.
class RemoteShareService final : public ShareService {
public:
    RemoteShareService(std::shared_ptr<const ServiceMapping> mapping, Credentials credentials,
                       const platform::http::HttpClient& client = platform::http::HttpClient::shared());

    std::string getSharedContent(const GetSharedContentRequest& request,
                                 const platform::http::CancellationToken& cancellation = {}) const override;
    ShareResponse share(const ShareRequest& request,
                        const platform::http::CancellationToken& cancellation = {}) const override;

    const ServiceMapping& mapping() const noexcept { return m_connection.mapping(); }

private:
    RemoteServiceConnection m_connection;
};

} // namespace TVKAPI
