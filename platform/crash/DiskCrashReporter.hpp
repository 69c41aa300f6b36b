#pragma once

#include "platform/crash/CrashReporter.hpp"

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace platform::crash {

// Keeps each captured error as a JSON event file in its folder (owner-only), for a later upload
// to the reporting address; it never opens a connection itself. Without a valid reporting
// address it stays disabled and drops what it is given. Thread-safe.
class DiskCrashReporter final : public CrashReporter {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    DiskCrashReporter(std::filesystem::path folder, std::string release, Clock clock = nullptr);

    bool start(const CrashReporterOptions& options) override;
    void capture(const CapturedError& error) override;

    bool isEnabled() const;
    const std::filesystem::path& folder() const noexcept { return m_folder; }

private:
    void pruneEvents();

    std::filesystem::path m_folder;
    std::string m_release;
    Clock m_clock;
    mutable std::mutex m_mutex;
    bool m_started = false;
    std::optional<CrashReporterOptions> m_options;
    unsigned m_sequence = 0;
};

} // namespace platform::crash
