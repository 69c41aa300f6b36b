/*
 * Prepares every issue tracker request with its headers and refuses every retry, so the first
 * failure of a request is final.
 */
#include "backend/JiraServiceDeskRequestInterceptor.hpp"

namespace TVKAPI {

JiraServiceDeskRequestInterceptor::JiraServiceDeskRequestInterceptor(std::string jiraCredential)
    : m_jiraCredential(std::move(jiraCredential)) {}

platform::http::HttpRequest JiraServiceDeskRequestInterceptor::adapt(platform::http::HttpRequest request) {
    if (!m_jiraCredential.empty()) {
        request.headers.set("Authorization", "Basic " + m_jiraCredential);
    }
    // Added whatever the credential, so requests without authorisation carry it as well.
    request.headers.set("X-Atlassian-Token", "no-check");
    return request;
}

platform::http::RetryDecision
JiraServiceDeskRequestInterceptor::retry(const platform::http::HttpRequest&,
                                         const std::optional<platform::http::HttpResponse>&,
                                         const platform::http::HttpError&) {
    // The request, the latest response and the error are all ignored.
    return platform::http::RetryDecision::doNotRetry();
}

} // namespace TVKAPI
