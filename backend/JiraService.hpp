#pragma once

#include "backend/OpenIssueRequest.hpp"
#include "backend/OpenIssueResponse.hpp"
#include "platform/http/CancellationToken.hpp"

namespace TVKAPI {

// Support requests filed with the issue tracker. The call blocks the calling thread; it fails with
// the platform::http::HttpError of the first request that fails, and with HttpError(cancelled) when
// `cancellation` fires.
class JiraService {
public:
    virtual ~JiraService() = default;

    virtual OpenIssueResponse openIssue(const OpenIssueRequest& request,
                                        const platform::http::CancellationToken& cancellation = {}) const = 0;
};

} // namespace TVKAPI
