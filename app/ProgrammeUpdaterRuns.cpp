#include "app/ProgrammeUpdaterRuns.hpp"

#include <utility>

ProgrammeUpdaterRuns::Run::Run(std::shared_ptr<bool> running)
    : m_running(std::move(running)) {
    *m_running = true;
}

ProgrammeUpdaterRuns::Run& ProgrammeUpdaterRuns::Run::operator=(Run&& other) noexcept {
    if (this != &other) {
        end();
        m_running = std::move(other.m_running);
    }
    return *this;
}

ProgrammeUpdaterRuns::Run::~Run() {
    end();
}

void ProgrammeUpdaterRuns::Run::end() noexcept {
    // A moved-from run holds nothing.
    if (m_running) {
        *m_running = false;
        m_running.reset();
    }
}

ProgrammeUpdaterRuns::ProgrammeUpdaterRuns()
    : m_running(std::make_shared<bool>(false)) {}

std::optional<ProgrammeUpdaterRuns::Run> ProgrammeUpdaterRuns::begin() {
    if (*m_running) {
        return std::nullopt;
    }
    return Run(m_running);
}
