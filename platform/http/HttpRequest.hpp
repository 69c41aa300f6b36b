#pragma once

#include "platform/http/HttpHeaders.hpp"
#include "platform/http/HttpMethod.hpp"
#include "platform/http/MultipartForm.hpp"

#include <optional>
#include <string>

namespace platform::http {

// One request as the client sends it: method, finished address (query included), headers and an
// optional body, either bytes or a multipart form. Interceptors may change any of it per attempt.
class HttpRequest {
public:
    HttpRequest() = default;
    HttpRequest(HttpMethod method, std::string url);

    static HttpRequest get(std::string url) { return {HttpMethod::get, std::move(url)}; }
    // A POST, PUT ... whose body is the given JSON text; "Content-Type" becomes "application/json"
    // unless the request already has one.
    static HttpRequest json(HttpMethod method, std::string url, std::string jsonText);
    // A POST of a multipart/form-data body; libcurl adds the content type with its boundary.
    static HttpRequest upload(std::string url, MultipartForm form);

    HttpMethod method = HttpMethod::get;
    std::string url;
    HttpHeaders headers;
    std::optional<std::string> body;
    std::optional<MultipartForm> form;
};

} // namespace platform::http
