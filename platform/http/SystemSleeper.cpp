#include "platform/http/SystemSleeper.hpp"

namespace platform::http {

bool SystemSleeper::sleep(std::chrono::milliseconds delay, const CancellationToken& cancellation) {
    return !cancellation.waitFor(delay);
}

} // namespace platform::http
