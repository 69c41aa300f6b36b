/*
 * Decides whether an empty answer is valid; a method match is enough even when no response
 * arrived.
 */
#include "platform/http/EmptyResponsePolicy.hpp"

namespace platform::http {

bool EmptyResponsePolicy::allowsEmpty(const HttpRequest& request,
                                      const std::optional<HttpResponse>& response) const {
    return methods.count(request.method) > 0 || (response && statuses.count(response->status) > 0);
}

} // namespace platform::http
