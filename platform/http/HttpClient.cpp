/*
 * Runs one request as repeated attempts: adapt, transfer, hand the outcome to a consumer, and on
 * failure ask the interceptor what to do. The consumer is the serializer wrapper built by send,
 * and whatever it throws is turned into an HttpError, so the interceptor always sees one.
 * Cancellation ends the loop at once, whether it is seen before an attempt, in a transfer or
 * during a retry wait.
 */
#include "platform/http/HttpClient.hpp"

#include "platform/http/CurlHandlePool.hpp"
#include "platform/http/CurlTransfer.hpp"
#include "platform/http/HttpError.hpp"
#include "platform/http/SystemSleeper.hpp"

namespace platform::http {

namespace {
// An HttpError passes through unchanged; anything else becomes decoding, keeping the status when
// an answer came and the original failure as underlying.
std::exception_ptr asHttpError(std::exception_ptr failure, const std::optional<HttpResponse>& response) {
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError&) {
        return failure;
    } catch (...) {
        return std::make_exception_ptr(
            HttpError(HttpError::Kind::decoding, "the answer could not be read", std::nullopt,
                      response ? std::optional<long>(response->status) : std::nullopt, failure));
    }
}

bool isCancellation(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError& error) {
        return error.kind() == HttpError::Kind::cancelled;
    } catch (...) {
        return false;
    }
}
} // namespace

HttpClient::HttpClient()
    : HttpClient(Configuration{}) {}

HttpClient::HttpClient(Configuration configuration)
    : m_configuration(std::move(configuration))
    , m_handles(CurlHandlePool::make()) {
    // An empty sleeper gets its default here, so run can always dereference it.
    if (!m_configuration.sleeper) {
        m_configuration.sleeper = std::make_shared<SystemSleeper>();
    }
}

// A function-local static, built once and thread-safely on the first call.
const HttpClient& HttpClient::shared() {
    static const HttpClient client;
    return client;
}

void HttpClient::run(HttpRequest request, RequestInterceptor* interceptor,
                     const CancellationToken& cancellation, const Consumer& consume) const {
    const CurlTransfer::Options options{m_configuration.connectTimeout, m_configuration.idleTimeout,
                                        m_configuration.certificateAuthorities};
    while (true) {
        if (cancellation.isCancelled()) {
            throw HttpError(HttpError::Kind::cancelled, "the request was cancelled");
        }
        // Adapts the caller's original request each time, so changes made for one attempt never
        // pile up in the next.
        const HttpRequest attempt = interceptor != nullptr ? interceptor->adapt(request) : request;
        CurlTransfer::Result result = CurlTransfer::perform(attempt, options, cancellation, *m_handles);
        // A cancelled transfer skips both the consumer and the interceptor.
        if (result.error && isCancellation(result.error)) {
            std::rethrow_exception(result.error);
        }

        std::exception_ptr failure;
        try {
            // Called even when the transfer failed; the serializer decides whether result.error
            // becomes its throw.
            consume(attempt, result.response, result.data, result.error);
            return;
        } catch (...) {
            failure = asHttpError(std::current_exception(), result.response);
        }
        if (interceptor == nullptr || isCancellation(failure)) {
            std::rethrow_exception(failure);
        }

        // After asHttpError the failure is always an HttpError, so this catch always matches.
        const RetryDecision decision = [&] {
            try {
                std::rethrow_exception(failure);
            } catch (const HttpError& error) {
                return interceptor->retry(attempt, result.response, error);
            }
        }();
        switch (decision.kind()) {
        case RetryDecision::Kind::retry:
            break;
        case RetryDecision::Kind::retryWithDelay:
            // A false return from the sleeper is treated as cancellation.
            if (!m_configuration.sleeper->sleep(decision.delay(), cancellation)) {
                throw HttpError(HttpError::Kind::cancelled, "the request was cancelled");
            }
            break;
        case RetryDecision::Kind::doNotRetry:
            std::rethrow_exception(failure);
        case RetryDecision::Kind::doNotRetryWithError:
            throw HttpError::retryFailed(decision.error(), failure,
                                         result.response ? std::optional<long>(result.response->status)
                                                         : std::nullopt);
        }
    }
}

} // namespace platform::http
