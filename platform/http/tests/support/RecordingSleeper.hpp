#pragma once

#include "platform/http/Sleeper.hpp"

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

namespace platform::http::testing {

// A sleeper that does not wait: it records every delay asked for and answers at once (false when
// the token has fired). `onSleep`, when set, runs first, e.g. to cancel during the wait.
class RecordingSleeper final : public Sleeper {
public:
    bool sleep(std::chrono::milliseconds delay, const CancellationToken& cancellation) override;

    std::vector<std::chrono::milliseconds> delays() const;
    void setOnSleep(std::function<void()> onSleep);

private:
    mutable std::mutex m_mutex;
    std::vector<std::chrono::milliseconds> m_delays;
    std::function<void()> m_onSleep;
};

} // namespace platform::http::testing
