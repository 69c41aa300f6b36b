#pragma once

#include "platform/http/RequestInterceptor.hpp"

#include <string>

namespace TVKAPI {

// Authorises every attempt of one backend request and runs its retry policy: failed transfers get
// up to three retries after 1.5, 3.0 and 4.5 s, a 401 is retried at once, both counting against the
// same limit, so a request is sent at most four times. Make one per request.
class BackendRequestInterceptor final : public platform::http::RequestInterceptor {
public:
    static constexpr int kRetryLimit = 3;
    static constexpr int kRetryDelayStepMs = 1500;

    // `apiCredential` is the Base64 text after "Basic "; empty sends no "Authorization" header.
    explicit BackendRequestInterceptor(std::string apiCredential);

    platform::http::HttpRequest adapt(platform::http::HttpRequest request) override;
    platform::http::RetryDecision retry(const platform::http::HttpRequest& request,
                                        const std::optional<platform::http::HttpResponse>& latestResponse,
                                        const platform::http::HttpError& failure) override;

    int retryCount() const noexcept { return m_retryCount; }

    // A failed transfer, or a failure that carries a lost connection.
    static bool isTransferFailure(const platform::http::HttpError& failure);

private:
    std::string m_apiCredential;
    int m_retryCount = 0;
};

} // namespace TVKAPI
