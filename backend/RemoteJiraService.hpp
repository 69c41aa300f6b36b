#pragma once

#include "backend/Credentials.hpp"
#include "backend/JiraService.hpp"
#include "backend/RemoteServiceConnection.hpp"
#include "backend/ServiceMapping.hpp"
#include "platform/http/HttpClient.hpp"

#include <memory>
#include <string>
#include <vector>

namespace TVKAPI {

// Files a support request on the tracker's service desk in three POSTs, each sent only after the
// one before succeeded: create the request (JSON), upload the attachments as temporary files
// (multipart, one "file" part each), attach the uploads to the request (JSON). Steps 2 and 3 run
// with no attachments too. None is retried. The create answer is read whatever its status; the
// upload and attach answers must be 2xx, else the call fails with HttpError(badStatus) carrying the
// status, so attachments are never silently missing. A failure after step 1 leaves the created
// request on the tracker. Thread-safe; keeps nothing between calls.
class RemoteJiraService final : public JiraService {
public:
    RemoteJiraService(std::shared_ptr<const ServiceMapping> mapping, Credentials credentials,
                      const platform::http::HttpClient& client = platform::http::HttpClient::shared());

    OpenIssueResponse openIssue(const OpenIssueRequest& request,
                                const platform::http::CancellationToken& cancellation = {}) const override;

    const ServiceMapping& mapping() const noexcept { return m_connection.mapping(); }

private:
    OpenIssueResponse createRequest(const OpenIssueRequest& request,
                                    const platform::http::CancellationToken& cancellation) const;
    std::vector<std::string> uploadAttachments(const OpenIssueRequest& request,
                                               const platform::http::CancellationToken& cancellation) const;
    void attach(const std::string& issueId, std::vector<std::string> temporaryAttachmentIds,
                const platform::http::CancellationToken& cancellation) const;

    RemoteServiceConnection m_connection;
};

} // namespace TVKAPI
