#pragma once

#include "app/Views/Screen/ScreenReporter.hpp"
#include "platform/crash/RecordingCrashReporter.hpp"
#include "platform/logging/CapturingSink.hpp"
#include "platform/logging/ErrorReporter.hpp"
#include "platform/logging/LogCenter.hpp"

#include <QStringList>
#include <memory>
#include <vector>

// The app's logger at every level, captured, with the reporter a renderer discoverer logs through.
// take() gives the lines as "<level> <text>" ("debug", "warning", "error").
class RendererLogCapture {
public:
    RendererLogCapture();
    RendererLogCapture(const RendererLogCapture&) = delete;
    RendererLogCapture& operator=(const RendererLogCapture&) = delete;

    const ScreenReporter* reporter() const noexcept { return &m_reporter; }
    QStringList take();
    std::vector<platform::logging::LogRecord> takeRecords();
    // Errors sent to the crash reporter so far.
    std::size_t crashReports() const { return m_crashReporter.captured().size(); }

private:
    platform::logging::LogCenter m_log;
    std::shared_ptr<platform::logging::CapturingSink> m_sink =
        std::make_shared<platform::logging::CapturingSink>();
    platform::crash::RecordingCrashReporter m_crashReporter;
    platform::logging::ErrorReporter m_errorReporter{m_log, m_crashReporter};
    ScreenReporter m_reporter{m_log, m_errorReporter};
};
