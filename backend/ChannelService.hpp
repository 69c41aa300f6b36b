#pragma once

#include "backend/GetChannelPiconRequest.hpp"
#include "platform/http/CancellationToken.hpp"

#include <string>

namespace TVKAPI {

// Channel pictures from the backend. getChannelPicon blocks the calling thread and fails with
// platform::http::HttpError (which may carry an APIError), and with HttpError(cancelled) when
// `cancellation` fires; getChannelPiconURL only builds the address and sends nothing.
class ChannelService {
public:
    virtual ~ChannelService() = default;

    // The picture's bytes as the backend sends them; their image format is not looked at.
    virtual std::string getChannelPicon(const GetChannelPiconRequest& request,
                                        const platform::http::CancellationToken& cancellation = {}) const = 0;
    // The picture's address for an image loader. Throws HttpError(invalidAddress) when the
    // endpoint table's address is not an http or https address.
    virtual std::string getChannelPiconURL(const GetChannelPiconRequest& request) const = 0;
};

} // namespace TVKAPI
