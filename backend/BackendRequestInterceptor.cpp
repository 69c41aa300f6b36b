/*
 * Adds the Basic credential to each attempt and decides retries from one counter kept across the
 * attempts of a request. Transfer failures get a delay that grows with each retry, including
 * failures nested inside another HttpError's underlying or retry error. A 401 is retried at once.
 */
#include "backend/BackendRequestInterceptor.hpp"

#include "backend/APIError.hpp"

namespace TVKAPI {

using platform::http::HttpError;
using platform::http::RetryDecision;

namespace {
// Recurses through underlying() and retryError(), so a lost connection counts at any depth of
// wrapping; anything that is not an HttpError counts as not lost.
bool carriesLostConnection(const std::exception_ptr& failure) {
    if (!failure) {
        return false;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError& error) {
        return error.connectionLost() || carriesLostConnection(error.underlying()) ||
               carriesLostConnection(error.retryError());
    } catch (...) {
        return false;
    }
}
} // namespace

BackendRequestInterceptor::BackendRequestInterceptor(std::string apiCredential)
    : m_apiCredential(std::move(apiCredential)) {}

platform::http::HttpRequest BackendRequestInterceptor::adapt(platform::http::HttpRequest request) {
    if (!m_apiCredential.empty()) {
        request.headers.set("Authorization", "Basic " + m_apiCredential);
    }
    return request;
}

bool BackendRequestInterceptor::isTransferFailure(const HttpError& failure) {
    return failure.kind() == HttpError::Kind::transferFailed || carriesLostConnection(failure.underlying()) ||
           carriesLostConnection(failure.retryError());
}

RetryDecision
BackendRequestInterceptor::retry(const platform::http::HttpRequest&,
                                 const std::optional<platform::http::HttpResponse>& latestResponse,
                                 const HttpError& failure) {
    if (isTransferFailure(failure) && m_retryCount < kRetryLimit) {
        ++m_retryCount;
        // The delay grows linearly: counts 1, 2 and 3 give 1500, 3000 and 4500 ms.
        return RetryDecision::retryWithDelay(std::chrono::milliseconds(m_retryCount * kRetryDelayStepMs));
    }
    // Reached once three retries are spent, whatever the failure, so the caller gets
    // maxRetryExceeded instead of the last failure.
    if (m_retryCount >= kRetryLimit) {
        return RetryDecision::doNotRetryWithError(std::make_exception_ptr(APIError::maxRetryExceeded()));
    }
    if (!latestResponse) {
        return RetryDecision::doNotRetryWithError(std::make_exception_ptr(failure));
    }
    // A 401 retry uses the same counter, so after three retries of either kind the check above
    // stops any more.
    switch (latestResponse->status) {
    case 401:
        ++m_retryCount;
        return RetryDecision::retry();
    // A 204 ends the request with no error.
    case 204:
        return RetryDecision::doNotRetry();
    default:
        return RetryDecision::doNotRetryWithError(std::make_exception_ptr(failure));
    }
}

} // namespace TVKAPI
