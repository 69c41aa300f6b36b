/*
 * Implements both sharing calls on the connection's send, so each carries the backend credential
 * interceptor. The fetch builds an encoded query and returns the raw body through
 * BackendDataResponseSerializer. The upload sends a two-part multipart form and decodes the ticket
 * only from a success answer.
 */
#include "backend/RemoteShareService.hpp"

#include "backend/BackendDataResponseSerializer.hpp"
#include "backend/JsonCoding.hpp"
#include "platform/http/DecodingResponseSerializer.hpp"
#include "platform/http/HttpRequest.hpp"
#include "platform/http/MultipartForm.hpp"
#include "platform/http/UrlComponents.hpp"

#include <utility>

namespace TVKAPI {

using platform::http::HttpRequest;

RemoteShareService::RemoteShareService(std::shared_ptr<const ServiceMapping> mapping, Credentials credentials,
                                       const platform::http::HttpClient& client)
    : m_connection(std::move(mapping), std::move(credentials), client) {}

std::string
RemoteShareService::getSharedContent(const GetSharedContentRequest& request,
                                     const platform::http::CancellationToken& cancellation) const {
    // Ticket and password are typed by the user: encoded, "&", "=" or "#" stay inside their value.
    const std::string url = platform::http::UrlComponents::withQuery(
        mapping().shareRetrieveURL(), {{"ticketId", request.ticketId}, {"uniqueId", request.password}});
    // The serializer yields the body as a string, so the playlist text is returned without
    // parsing.
    return m_connection.send(HttpRequest::get(url), BackendDataResponseSerializer(), cancellation);
}

ShareResponse RemoteShareService::share(const ShareRequest& request,
                                        const platform::http::CancellationToken& cancellation) const {
    // The password part comes before the file part in the form.
    platform::http::MultipartForm form;
    form.append(request.password, "password");
    form.appendFile(request.fileURL, "file");

    // An error answer is a failed share even when its body happens to read as a ticket.
    const platform::http::DecodingResponseSerializer<ShareResponse> serializer(
        [](const std::string& body) { return decodeJson<ShareResponse>(body); }, {}, {},
        platform::http::isSuccessStatus);
    // The form is moved into the request; share holds no copy once the upload starts.
    return m_connection.send(HttpRequest::upload(mapping().shareFileURL(), std::move(form)), serializer,
                             cancellation);
}

} // namespace TVKAPI
