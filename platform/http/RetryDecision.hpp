#pragma once

#include <chrono>
#include <exception>

namespace platform::http {

// An interceptor's answer after a failed attempt.
class RetryDecision {
public:
    enum class Kind {
        retry,              // send again now
        retryWithDelay,     // send again after delay()
        doNotRetry,         // end the request with the failure it had
        doNotRetryWithError // end it with HttpError(retryFailed) carrying error() and that failure
    };

    static RetryDecision retry() { return RetryDecision(Kind::retry); }
    static RetryDecision retryWithDelay(std::chrono::milliseconds delay);
    static RetryDecision doNotRetry() { return RetryDecision(Kind::doNotRetry); }
    static RetryDecision doNotRetryWithError(std::exception_ptr error);

    Kind kind() const noexcept { return m_kind; }
    std::chrono::milliseconds delay() const noexcept { return m_delay; }
    std::exception_ptr error() const noexcept { return m_error; }

private:
    explicit RetryDecision(Kind kind)
        : m_kind(kind) {}

    Kind m_kind;
    std::chrono::milliseconds m_delay{0};
    std::exception_ptr m_error;
};

} // namespace platform::http
