#pragma once

#include "platform/http/HttpRequest.hpp"
#include "platform/http/HttpResponse.hpp"

#include <exception>
#include <optional>
#include <string>

namespace platform::http {

// Turns the outcome of one attempt into a value, or throws the failure. `error` is the attempt's
// transfer failure (an HttpError), if any; `data` is the body received, if any. A failure thrown
// here goes to the request's interceptor like a failed transfer; one that is not an HttpError is
// wrapped in HttpError(decoding) first.
template <class T>
class ResponseSerializer {
public:
    using Value = T;

    virtual ~ResponseSerializer() = default;

    virtual T serialize(const HttpRequest& request, const std::optional<HttpResponse>& response,
                        const std::optional<std::string>& data, std::exception_ptr error) const = 0;
};

} // namespace platform::http
