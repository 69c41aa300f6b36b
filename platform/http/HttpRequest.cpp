/*
 * Builds requests with the members set for a JSON body or a multipart upload.
 */
#include "platform/http/HttpRequest.hpp"

namespace platform::http {

HttpRequest::HttpRequest(HttpMethod method_, std::string url_)
    : method(method_)
    , url(std::move(url_)) {}

HttpRequest HttpRequest::json(HttpMethod method, std::string url, std::string jsonText) {
    HttpRequest request(method, std::move(url));
    if (!request.headers.contains("Content-Type")) {
        request.headers.set("Content-Type", "application/json");
    }
    // The JSON text becomes the body as it is, without any check.
    request.body = std::move(jsonText);
    return request;
}

// Sets only form; body stays empty.
HttpRequest HttpRequest::upload(std::string url, MultipartForm form) {
    HttpRequest request(HttpMethod::post, std::move(url));
    request.form = std::move(form);
    return request;
}

} // namespace platform::http
