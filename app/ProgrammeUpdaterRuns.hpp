#pragma once

#include <memory>
#include <optional>

// Whether a programme-guide update is under way. Every updater the app makes holds a copy of the
// same value, so the launch run, the background run and the playlists screen's run never overlap.
// Main thread only.
class ProgrammeUpdaterRuns {
public:
    // Marks a run as under way until it is destroyed. Move-only.
    class Run {
    public:
        explicit Run(std::shared_ptr<bool> running);
        Run(Run&& other) noexcept = default;
        Run& operator=(Run&& other) noexcept;
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;
        ~Run();

    private:
        void end() noexcept;

        std::shared_ptr<bool> m_running;
    };

    ProgrammeUpdaterRuns();

    // A run, or none while another one is under way.
    std::optional<Run> begin();
    bool isRunning() const noexcept { return *m_running; }

private:
    std::shared_ptr<bool> m_running;
};
