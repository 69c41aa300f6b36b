/*
 * Builds the two decisions that carry data, checking their arguments.
 */
#include "platform/http/RetryDecision.hpp"

#include <stdexcept>

namespace platform::http {

RetryDecision RetryDecision::retryWithDelay(std::chrono::milliseconds delay) {
    RetryDecision decision(Kind::retryWithDelay);
    // A negative delay is clamped: -5 ms becomes 0.
    decision.m_delay = delay < std::chrono::milliseconds::zero() ? std::chrono::milliseconds::zero() : delay;
    return decision;
}

RetryDecision RetryDecision::doNotRetryWithError(std::exception_ptr error) {
    // A null error is refused with invalid_argument, so error() is never null for this kind.
    if (!error) {
        throw std::invalid_argument("a retry decision that fails needs an error");
    }
    RetryDecision decision(Kind::doNotRetryWithError);
    decision.m_error = std::move(error);
    return decision;
}

} // namespace platform::http
