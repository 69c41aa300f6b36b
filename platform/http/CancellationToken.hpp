#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform::http {

// A cancellation flag that the caller can raise from any thread. Copies share the flag.
// A default-made token is a new flag that nobody else holds, so it never fires.
// Thread-safe.
class CancellationToken {
public:
    CancellationToken();

    void cancel() const;
    bool isCancelled() const noexcept;

    // Waits up to `duration`; true when the token fired (before or during the wait).
    bool waitFor(std::chrono::nanoseconds duration) const;

    // Runs `callback` once when the token fires (at once, when it has already fired) for as long
    // as the returned registration lives. The callback runs on the cancelling thread and must not
    // block; destroying the registration waits for a running callback to finish.
    class Registration {
    public:
        Registration() = default;
        Registration(Registration&&) noexcept = default;
        Registration& operator=(Registration&&) noexcept;
        ~Registration();

    private:
        friend class CancellationToken;
        Registration(std::shared_ptr<void> state, std::uint64_t id);
        void reset() noexcept;

        std::shared_ptr<void> m_state;
        std::uint64_t m_id = 0;
    };
    [[nodiscard]] Registration onCancel(std::function<void()> callback) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace platform::http
