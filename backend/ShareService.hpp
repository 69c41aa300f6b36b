#pragma once

#include "backend/GetSharedContentRequest.hpp"
#include "backend/ShareRequest.hpp"
#include "backend/ShareResponse.hpp"
#include "platform/http/CancellationToken.hpp"

#include <string>

namespace TVKAPI {

// Playlist sharing through the backend. Calls block the calling thread; they fail with
// platform::http::HttpError (which may carry an APIError), and with HttpError(cancelled) when
// `cancellation` fires.
class ShareService {
public:
    virtual ~ShareService() = default;

    // The shared playlist file's content, unchanged.
    virtual std::string
    getSharedContent(const GetSharedContentRequest& request,
                     const platform::http::CancellationToken& cancellation = {}) const = 0;
    // Uploads the file under the password and gives the ticket.
    virtual ShareResponse share(const ShareRequest& request,
                                const platform::http::CancellationToken& cancellation = {}) const = 0;
};

} // namespace TVKAPI
