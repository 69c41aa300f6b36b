#pragma once

#include "platform/http/Sleeper.hpp"

namespace platform::http {

// Really waits, on the calling thread, and wakes early on cancellation.
class SystemSleeper final : public Sleeper {
public:
    bool sleep(std::chrono::milliseconds delay, const CancellationToken& cancellation) override;
};

} // namespace platform::http
