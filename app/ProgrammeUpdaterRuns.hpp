#pragma once

#include <coroutine>
#include <deque>
#include <memory>
#include <optional>

// Whether a programme-guide update is under way. Every updater the app makes holds a copy of the
// same value, so the launch run, the background run and the playlists screen's run never overlap:
// a run that passed its gate while another is under way waits for its turn. Main thread only.
class ProgrammeUpdaterRuns {
    struct State {
        bool running = false;
        // Runs waiting for their turn, in order of arrival.
        std::deque<std::coroutine_handle<>> waiting;
    };

public:
    // Marks a run as under way until it is destroyed; then the longest-waiting run gets its turn.
    // Move-only.
    class Run {
    public:
        explicit Run(std::shared_ptr<State> state);
        Run(Run&& other) noexcept = default;
        Run& operator=(Run&& other) noexcept;
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;
        ~Run();

    private:
        void end() noexcept;

        std::shared_ptr<State> m_state;
    };

    // Awaits the end of the runs under way and of those waiting before it, and gives the run.
    class Turn {
    public:
        explicit Turn(std::shared_ptr<State> state)
            : m_state(std::move(state)) {}
        bool await_ready() const noexcept { return !m_state->running; }
        void await_suspend(std::coroutine_handle<> waiter) { m_state->waiting.push_back(waiter); }
        Run await_resume() { return Run(m_state); }

    private:
        std::shared_ptr<State> m_state;
    };

    ProgrammeUpdaterRuns();

    // A run, or none while another one is under way.
    std::optional<Run> begin();
    // A run once the others have ended: `co_await runs.next()`.
    Turn next() { return Turn(m_state); }
    bool isRunning() const noexcept { return m_state->running; }

private:
    std::shared_ptr<State> m_state;
};
