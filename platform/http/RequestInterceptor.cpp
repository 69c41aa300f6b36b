/*
 * The default retry answers doNotRetry, so each failure ends the request as it was.
 */
#include "platform/http/RequestInterceptor.hpp"

namespace platform::http {

RetryDecision RequestInterceptor::retry(const HttpRequest&, const std::optional<HttpResponse>&,
                                        const HttpError&) {
    return RetryDecision::doNotRetry();
}

} // namespace platform::http
