/*
 * Tests the two request interceptors directly, with hand-made requests, responses and errors. The
 * backend interceptor puts its credential into a single Authorization header and decides retries
 * from the failure and the response. One counter per interceptor covers every kind of retry: three
 * retries are allowed, and the fourth failure ends the request with APIError::maxRetryExceeded.
 * Transfer failures wait 1500 ms times the retry number, a 401 retries at once, and other answers
 * end the request. The service-desk interceptor sets two fixed headers and never retries.
 */
#include "backend/BackendRequestInterceptor.hpp"

#include "backend/APIError.hpp"
#include "backend/JiraServiceDeskRequestInterceptor.hpp"

#include <curl/curl.h>
#include <gtest/gtest.h>

namespace TVKAPI {
namespace {

using namespace std::chrono_literals;
using platform::http::HttpError;
using platform::http::HttpRequest;
using platform::http::HttpResponse;
using platform::http::RetryDecision;

// A top-level transfer failure whose curl code is a connect failure; the nested case below treats
// this code differently from a receive error.
const HttpError kTransfer(HttpError::Kind::transferFailed, "x", CURLE_COULDNT_CONNECT);
const HttpError kBadStatus(HttpError::Kind::badStatus, "x");
const HttpError kNoAddress(HttpError::Kind::invalidAddress, "x");

// Rethrows the decision's stored exception to learn its type, returning the APIError if that is
// what was stored and an empty optional otherwise.
std::optional<APIError> apiErrorOf(const RetryDecision& decision) {
    try {
        std::rethrow_exception(decision.error());
    } catch (const APIError& error) {
        return error;
    } catch (...) {
        return std::nullopt;
    }
}

// Both the lower-case and the capitalised Authorization headers are dropped, so name matching
// ignores case. Exactly one header remains, holding Basic followed by the credential as given.
TEST(BackendRequestInterceptorTest, AdaptSetsTheOneAuthorizationHeader) {
    BackendRequestInterceptor interceptor("YXBpOnRlc3Q=");
    HttpRequest request = HttpRequest::get("https://api.example/x");
    request.headers.add("authorization", "Basic old");
    request.headers.add("Authorization", "Bearer older");
    const HttpRequest adapted = interceptor.adapt(request);
    ASSERT_EQ(adapted.headers.fields().size(), 1u);
    EXPECT_EQ(adapted.headers.value("Authorization"), "Basic YXBpOnRlc3Q=");
    EXPECT_FALSE(BackendRequestInterceptor("")
                     .adapt(HttpRequest::get("https://a/"))
                     .headers.contains("Authorization"));
}

// The waits grow by 1500 ms per retry: 1 × 1500, 2 × 1500, then 3 × 1500. The fourth failure is
// refused and is not counted, so retryCount stays at 3.
TEST(BackendRequestInterceptorTest, TransferFailuresWaitLongerEachTimeThenGiveUp) {
    BackendRequestInterceptor interceptor("c");
    const auto request = HttpRequest::get("https://a/");
    for (const auto delay : {1500ms, 3000ms, 4500ms}) {
        const auto decision = interceptor.retry(request, std::nullopt, kTransfer);
        EXPECT_EQ(decision.kind(), RetryDecision::Kind::retryWithDelay);
        EXPECT_EQ(decision.delay(), delay);
    }
    const auto last = interceptor.retry(request, std::nullopt, kTransfer);
    EXPECT_EQ(last.kind(), RetryDecision::Kind::doNotRetryWithError);
    EXPECT_EQ(apiErrorOf(last), APIError::maxRetryExceeded());
    EXPECT_EQ(interceptor.retryCount(), 3);
}

// A receive error nested inside a decoding error counts as a lost connection, so it is retried
// after the first wait of 1500 ms even though a 200 response arrived.
TEST(BackendRequestInterceptorTest, ALostConnectionInsideAnotherFailureCountsAsATransferFailure) {
    const HttpError lost(HttpError::Kind::transferFailed, "x", CURLE_RECV_ERROR);
    const HttpError wrapped(HttpError::Kind::decoding, "x", std::nullopt, std::nullopt,
                            std::make_exception_ptr(lost));
    BackendRequestInterceptor interceptor("c");
    const auto decision = interceptor.retry(HttpRequest::get("https://a/"), HttpResponse{200, {}}, wrapped);
    EXPECT_EQ(decision.kind(), RetryDecision::Kind::retryWithDelay);
    EXPECT_EQ(decision.delay(), 1500ms);

    // Another transfer error inside another kind is no lost connection: the answer decides.
    const HttpError refusedInside(HttpError::Kind::decoding, "x", std::nullopt, std::nullopt,
                                  std::make_exception_ptr(kTransfer));
    // A fresh interceptor, so the retry in the first half does not count against this one.
    BackendRequestInterceptor other("c");
    EXPECT_EQ(other.retry(HttpRequest::get("https://a/"), HttpResponse{200, {}}, refusedInside).kind(),
              RetryDecision::Kind::doNotRetryWithError);
}

// Each row gets a fresh interceptor. With no response, an invalid address fails at once; a 401
// retries without a wait; a 204 stops without an error; 200, 404 and 500 fail with an HttpError.
TEST(BackendRequestInterceptorTest, TheAnswerDecidesWhenTheTransferWorked) {
    const struct {
        std::optional<long> status;
        const HttpError& failure;
        RetryDecision::Kind kind;
    } cases[] = {
        {std::nullopt, kNoAddress, RetryDecision::Kind::doNotRetryWithError},
        {401, kBadStatus, RetryDecision::Kind::retry},
        {204, kBadStatus, RetryDecision::Kind::doNotRetry},
        {200, kBadStatus, RetryDecision::Kind::doNotRetryWithError},
        {404, kBadStatus, RetryDecision::Kind::doNotRetryWithError},
        {500, kBadStatus, RetryDecision::Kind::doNotRetryWithError},
    };
    for (const auto& c : cases) {
        BackendRequestInterceptor interceptor("c");
        const std::optional<HttpResponse> response =
            c.status ? std::optional<HttpResponse>(HttpResponse{*c.status, {}}) : std::nullopt;
        const auto decision = interceptor.retry(HttpRequest::get("https://a/"), response, c.failure);
        EXPECT_EQ(decision.kind(), c.kind) << c.status.value_or(0);
        if (decision.kind() == RetryDecision::Kind::doNotRetryWithError) {
            // Failing "with the failure itself".
            EXPECT_THROW(std::rethrow_exception(decision.error()), HttpError);
        }
    }
}

// The two 401 retries take counts one and two, so the following transfer failure is the third
// retry and waits 3 × 1500 = 4500 ms.
TEST(BackendRequestInterceptorTest, UnauthorisedAndTransferRetriesShareOneCount) {
    BackendRequestInterceptor interceptor("c");
    const auto request = HttpRequest::get("https://a/");
    const HttpResponse unauthorised{401, {}};
    EXPECT_EQ(interceptor.retry(request, unauthorised, kBadStatus).kind(), RetryDecision::Kind::retry);
    EXPECT_EQ(interceptor.retry(request, unauthorised, kBadStatus).kind(), RetryDecision::Kind::retry);
    const auto third = interceptor.retry(request, std::nullopt, kTransfer);
    EXPECT_EQ(third.kind(), RetryDecision::Kind::retryWithDelay);
    EXPECT_EQ(third.delay(), 4500ms);
    // At the limit every failure ends the request, a 204 included.
    const auto fourth = interceptor.retry(request, HttpResponse{204, {}}, kBadStatus);
    EXPECT_EQ(apiErrorOf(fourth), APIError::maxRetryExceeded());
}

// The interceptor sets Authorization to Basic plus the credential and overwrites the caller's
// token header with no-check, which leaves exactly two headers. For every failure kind, with or
// without a 401 response, it returns doNotRetry.
TEST(JiraServiceDeskRequestInterceptorTest, AuthorisesWithTheTrackerHeadersAndNeverRetries) {
    JiraServiceDeskRequestInterceptor interceptor("amlyYTp0ZXN0");
    HttpRequest request = HttpRequest::get("https://desk.example/x");
    request.headers.add("X-Atlassian-Token", "other");
    const auto adapted = interceptor.adapt(request);
    EXPECT_EQ(adapted.headers.value("Authorization"), "Basic amlyYTp0ZXN0");
    EXPECT_EQ(adapted.headers.value("X-Atlassian-Token"), "no-check");
    EXPECT_EQ(adapted.headers.fields().size(), 2u);

    const HttpError lost(HttpError::Kind::transferFailed, "x", CURLE_GOT_NOTHING);
    for (const auto& failure : {lost, kBadStatus, kNoAddress}) {
        EXPECT_EQ(interceptor.retry(request, HttpResponse{401, {}}, failure).kind(),
                  RetryDecision::Kind::doNotRetry);
        EXPECT_EQ(interceptor.retry(request, std::nullopt, failure).kind(), RetryDecision::Kind::doNotRetry);
    }
    EXPECT_FALSE(JiraServiceDeskRequestInterceptor("").adapt(request).headers.contains("Authorization"));
}

} // namespace
} // namespace TVKAPI
