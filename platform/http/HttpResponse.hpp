#pragma once

#include "platform/http/HttpHeaders.hpp"

namespace platform::http {

// The HTTP answer of one attempt: the status and header fields of the final answer (after
// redirects). The body travels beside it, since a failed transfer may leave a partial one.
struct HttpResponse {
    long status = 0;
    HttpHeaders headers;
};

} // namespace platform::http
