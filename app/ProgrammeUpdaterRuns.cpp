#include "app/ProgrammeUpdaterRuns.hpp"

#include <QTimer>
#include <utility>

ProgrammeUpdaterRuns::Run::Run(std::shared_ptr<State> state)
    : m_state(std::move(state)) {
    m_state->running = true;
}

ProgrammeUpdaterRuns::Run& ProgrammeUpdaterRuns::Run::operator=(Run&& other) noexcept {
    if (this != &other) {
        end();
        m_state = std::move(other.m_state);
    }
    return *this;
}

ProgrammeUpdaterRuns::Run::~Run() {
    end();
}

void ProgrammeUpdaterRuns::Run::end() noexcept {
    // A moved-from run holds nothing.
    if (!m_state) {
        return;
    }
    auto state = std::move(m_state);
    if (state->waiting.empty()) {
        state->running = false;
        return;
    }
    // The next run takes over at once, so that no run starting meanwhile slips in before it. It is
    // resumed from the event loop, not from inside the ending run's coroutine.
    const auto next = state->waiting.front();
    state->waiting.pop_front();
    QTimer::singleShot(0, [next] { next.resume(); });
}

ProgrammeUpdaterRuns::ProgrammeUpdaterRuns()
    : m_state(std::make_shared<State>()) {}

std::optional<ProgrammeUpdaterRuns::Run> ProgrammeUpdaterRuns::begin() {
    if (m_state->running) {
        return std::nullopt;
    }
    return Run(m_state);
}
