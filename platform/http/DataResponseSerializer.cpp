/*
 * Hands back the body bytes of a finished transfer, after passing on its error and checking an
 * empty body against the policy.
 */
#include "platform/http/DataResponseSerializer.hpp"

#include "platform/http/HttpError.hpp"

namespace platform::http {

std::string DataResponseSerializer::serialize(const HttpRequest& request,
                                              const std::optional<HttpResponse>& response,
                                              const std::optional<std::string>& data,
                                              std::exception_ptr error) const {
    if (error) {
        std::rethrow_exception(error);
    }
    if (!data || data->empty()) {
        if (m_emptyPolicy.allowsEmpty(request, response)) {
            return {};
        }
        // An empty body that the policy refuses fails with the status, when there was one, and no
        // libcurl code.
        throw HttpError(HttpError::Kind::noData, "the answer has no body", std::nullopt,
                        response ? std::optional<long>(response->status) : std::nullopt);
    }
    return *data;
}

} // namespace platform::http
