#pragma once

#include "platform/http/HttpMethod.hpp"
#include "platform/http/HttpRequest.hpp"
#include "platform/http/HttpResponse.hpp"

#include <optional>
#include <set>

namespace platform::http {

// When an answer without body is a valid answer: for a request method in `methods` (HEAD by
// default) or a status in `statuses` (204 and 205 by default).
struct EmptyResponsePolicy {
    std::set<long> statuses{204, 205};
    std::set<HttpMethod> methods{HttpMethod::head};

    bool allowsEmpty(const HttpRequest& request, const std::optional<HttpResponse>& response) const;
};

} // namespace platform::http
