/*
 * Applies the backend's status rule, then hands a 200 answer to the plain byte serializer.
 */
#include "backend/BackendDataResponseSerializer.hpp"

#include "backend/APIError.hpp"
#include "platform/http/HttpError.hpp"

namespace TVKAPI {

std::string BackendDataResponseSerializer::serialize(
    const platform::http::HttpRequest& request, const std::optional<platform::http::HttpResponse>& response,
    const std::optional<std::string>& data, std::exception_ptr error) const {
    if (error) {
        std::rethrow_exception(error);
    }
    // Without a response the status check is skipped, and the plain serializer decides the
    // outcome.
    if (response && response->status != 200) {
        const long status = response->status;
        // Example: status 500 becomes HttpError(badStatus, "HTTP status 500") carrying
        // APIError::unexpected(500).
        const APIError apiError = status == 404 ? APIError::notFound() : APIError::unexpected(status);
        throw platform::http::HttpError(platform::http::HttpError::Kind::badStatus,
                                        "HTTP status " + std::to_string(status), std::nullopt, status,
                                        std::make_exception_ptr(apiError));
    }
    // Passes nullptr because any transfer error has already been rethrown above.
    return m_serializer.serialize(request, response, data, nullptr);
}

} // namespace TVKAPI
