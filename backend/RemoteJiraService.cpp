/*
 * Files one service-desk request in a fixed order: openIssue calls createRequest, then
 * uploadAttachments, then attach, and hands the created issue id and the returned temporary ids to
 * the last step. Every step builds its own JiraServiceDeskRequestInterceptor from the tracker
 * credential, so these calls skip the backend interceptor that RemoteServiceConnection::send and
 * sendJson would add. The create step goes through sendJsonRequest. The upload and attach steps
 * call the client directly with a DecodingResponseSerializer gated by isSuccessStatus.
 */
#include "backend/RemoteJiraService.hpp"

#include "backend/AttachFileResponse.hpp"
#include "backend/AttachmentRequest.hpp"
#include "backend/CreateJiraAttachmentResponse.hpp"
#include "backend/CreateJiraCustomerRequest.hpp"
#include "backend/JiraServiceDeskRequestInterceptor.hpp"
#include "backend/JsonRequest.hpp"
#include "platform/http/DecodingResponseSerializer.hpp"
#include "platform/http/HttpRequest.hpp"
#include "platform/http/MultipartForm.hpp"
#include "platform/http/UrlComponents.hpp"

#include <utility>

namespace TVKAPI {

using platform::http::CancellationToken;
using platform::http::DecodingResponseSerializer;
using platform::http::HttpMethod;
using platform::http::HttpRequest;

RemoteJiraService::RemoteJiraService(std::shared_ptr<const ServiceMapping> mapping, Credentials credentials,
                                     const platform::http::HttpClient& client)
    : m_connection(std::move(mapping), std::move(credentials), client) {}

OpenIssueResponse RemoteJiraService::openIssue(const OpenIssueRequest& request,
                                               const CancellationToken& cancellation) const {
    // Creating comes first because attach needs its issueId; if it throws, no file is uploaded.
    OpenIssueResponse created = createRequest(request, cancellation);
    std::vector<std::string> temporaryAttachmentIds = uploadAttachments(request, cancellation);
    attach(created.issueId, std::move(temporaryAttachmentIds), cancellation);
    return created;
}

OpenIssueResponse RemoteJiraService::createRequest(const OpenIssueRequest& request,
                                                   const CancellationToken& cancellation) const {
    // The request type is turned into the tracker's id string through requestTypeId, and summary
    // and description are nested under RequestFieldValues.
    const CreateJiraCustomerRequest body{
        mapping().serviceDeskId(),
        std::string(requestTypeId(request.requestType)),
        RequestFieldValues{request.summary, request.description},
        request.email,
    };
    // Uses jiraCredential, not the apiCredential that the connection's own send and sendJson use.
    JiraServiceDeskRequestInterceptor interceptor(m_connection.credentials().jiraCredential);
    return sendJsonRequest<OpenIssueResponse>(m_connection.client(), HttpMethod::post,
                                              mapping().createJiraCustomerRequest(), body, interceptor,
                                              cancellation);
}

std::vector<std::string> RemoteJiraService::uploadAttachments(const OpenIssueRequest& request,
                                                              const CancellationToken& cancellation) const {
    platform::http::MultipartForm form;
    // Each attachment adds one part, all named "file", in the request's order.
    for (const auto& attachment : request.attachments) {
        form.appendFile(attachment.fileURL, "file");
    }
    const std::string url =
        mapping().attachJiraTemporaryFile() + "/" + mapping().serviceDeskId() + "/attachTemporaryFile";
    // The body is decoded as AttachFileResponse only when isSuccessStatus accepts the status.
    const DecodingResponseSerializer<AttachFileResponse> serializer(
        [](const std::string& body) { return decodeJson<AttachFileResponse>(body); }, {}, {},
        platform::http::isSuccessStatus);
    JiraServiceDeskRequestInterceptor interceptor(m_connection.credentials().jiraCredential);
    // One multipart request carries every file, so a single failure loses all uploads.
    const AttachFileResponse answer = m_connection.client().send(HttpRequest::upload(url, std::move(form)),
                                                                 serializer, &interceptor, cancellation);

    std::vector<std::string> ids;
    ids.reserve(answer.temporaryAttachments.size());
    // Ids keep the order of the answer's temporaryAttachments; fileName is dropped.
    for (const auto& uploaded : answer.temporaryAttachments) {
        ids.push_back(uploaded.temporaryAttachmentId);
    }
    return ids;
}

void RemoteJiraService::attach(const std::string& issueId, std::vector<std::string> temporaryAttachmentIds,
                               const CancellationToken& cancellation) const {
    // The id comes from the tracker's answer: encoded, it can only ever name one path segment.
    const std::string url =
        platform::http::UrlComponents::appendingPathSegment(mapping().createJiraAttachment(), issueId) +
        "/attachment";
    // The ids are moved into the body, so the vector passed in is not copied again.
    const AttachmentRequest body{std::move(temporaryAttachmentIds), false};
    const DecodingResponseSerializer<CreateJiraAttachmentResponse> serializer(
        [](const std::string& text) { return CreateJiraAttachmentResponse::fromJson(text); }, {}, {},
        platform::http::isSuccessStatus);
    JiraServiceDeskRequestInterceptor interceptor(m_connection.credentials().jiraCredential);
    // The decoded answer is discarded; the call matters only for its success check and its
    // exceptions.
    m_connection.client().send(HttpRequest::json(HttpMethod::post, url, encodeJson(body)), serializer,
                               &interceptor, cancellation);
}

} // namespace TVKAPI
