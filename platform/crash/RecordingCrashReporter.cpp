/*
 * A recording reporter. Under a mutex it keeps the options of every start and every captured
 * error, and passes a fixed message to the observer, if one is set, while still holding the lock.
 * Only the first start returns true; starts and captured return copies.
 */
#include "platform/crash/RecordingCrashReporter.hpp"

namespace platform::crash {

bool RecordingCrashReporter::start(const CrashReporterOptions& options) {
    std::lock_guard lock(m_mutex);
    m_starts.push_back(options);
    if (m_observer) {
        m_observer("crash reporter started");
    }
    return m_starts.size() == 1;
}

void RecordingCrashReporter::capture(const CapturedError& error) {
    std::lock_guard lock(m_mutex);
    m_captured.push_back(error);
    if (m_observer) {
        m_observer("error captured");
    }
}

std::vector<CrashReporterOptions> RecordingCrashReporter::starts() const {
    std::lock_guard lock(m_mutex);
    return m_starts;
}

std::vector<CapturedError> RecordingCrashReporter::captured() const {
    std::lock_guard lock(m_mutex);
    return m_captured;
}

void RecordingCrashReporter::setObserver(std::function<void(const char*)> observer) {
    std::lock_guard lock(m_mutex);
    m_observer = std::move(observer);
}

} // namespace platform::crash
