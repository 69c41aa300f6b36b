#pragma once

#include "platform/http/RequestInterceptor.hpp"

#include <string>

namespace TVKAPI {

// Authorises the issue tracker's requests and never retries them.
class JiraServiceDeskRequestInterceptor final : public platform::http::RequestInterceptor {
public:
    // `jiraCredential` is the Base64 text after "Basic "; empty sends no "Authorization" header.
    explicit JiraServiceDeskRequestInterceptor(std::string jiraCredential);

    platform::http::HttpRequest adapt(platform::http::HttpRequest request) override;
    platform::http::RetryDecision retry(const platform::http::HttpRequest& request,
                                        const std::optional<platform::http::HttpResponse>& latestResponse,
                                        const platform::http::HttpError& failure) override;

private:
    std::string m_jiraCredential;
};

} // namespace TVKAPI
