#pragma once

#include "backend/BackendRequestInterceptor.hpp"
#include "backend/Credentials.hpp"
#include "backend/ServiceMapping.hpp"
#include "platform/http/CancellationToken.hpp"
#include "platform/http/HttpClient.hpp"
#include "platform/http/HttpRequest.hpp"
#include "platform/http/RequestInterceptor.hpp"
#include "platform/http/ResponseSerializer.hpp"

#include <memory>
#include <string>
#include <utility>

namespace TVKAPI {

// Defined in "backend/JsonRequest.hpp", which the sources that call sendJson() include: it brings
// the JSON library's definitions, which the many includers of the services need not compile.
template <class Answer, class Body>
Answer sendJsonRequest(const platform::http::HttpClient& client, platform::http::HttpMethod method,
                       std::string url, const Body& body, platform::http::RequestInterceptor& interceptor,
                       const platform::http::CancellationToken& cancellation);

// What a remote service reaches its servers through: the endpoint table, the credentials and the HTTP
// client, and the sending of one backend request. Thread-safe; keeps nothing between calls.
class RemoteServiceConnection {
public:
    // Throws std::invalid_argument without an endpoint table.
    RemoteServiceConnection(std::shared_ptr<const ServiceMapping> mapping, Credentials credentials,
                            const platform::http::HttpClient& client);

    const ServiceMapping& mapping() const noexcept { return *m_mapping; }
    const Credentials& credentials() const noexcept { return m_credentials; }
    const platform::http::HttpClient& client() const noexcept { return m_client; }

    // One request to the backend, authorised and retried by its own BackendRequestInterceptor.
    template <class T>
    T send(platform::http::HttpRequest request, const platform::http::ResponseSerializer<T>& serializer,
           const platform::http::CancellationToken& cancellation) const {
        BackendRequestInterceptor interceptor(m_credentials.apiCredential);
        return m_client.send(std::move(request), serializer, &interceptor, cancellation);
    }

    // One backend request with `body` as its JSON body, whose answer is read as JSON whatever its status.
    template <class Answer, class Body>
    Answer sendJson(platform::http::HttpMethod method, std::string url, const Body& body,
                    const platform::http::CancellationToken& cancellation) const {
        BackendRequestInterceptor interceptor(m_credentials.apiCredential);
        return sendJsonRequest<Answer>(m_client, method, std::move(url), body, interceptor, cancellation);
    }

private:
    std::shared_ptr<const ServiceMapping> m_mapping;
    Credentials m_credentials;
    const platform::http::HttpClient& m_client;
};

} // namespace TVKAPI
