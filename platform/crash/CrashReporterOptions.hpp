#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::crash {

// How the crash reporter runs. The address comes from the settings; the rest are this app's
// fixed choices. Options about tracing, profiling, view hierarchies and hang detection are kept
// for the reporter's configuration record; this reporter keeps caught errors only.
struct CrashReporterOptions {
    std::string reportingAddress;
    double tracesSampleRate = 0.25;
    bool attachViewHierarchy = false;
    bool enablePreWarmedAppStartTracing = false;
    bool enableTimeToFullDisplayTracing = false;
    bool enableTracing = false;
    bool asyncStackTraces = true;
    bool enableSystemDiagnosticReports = false;
    bool enableAppLaunchProfiling = false;
    std::chrono::milliseconds appHangTimeout{10000};
    // Oldest events are removed beyond this many on disk.
    std::size_t maximumStoredEvents = 30;

    using SettingLookup = std::function<std::optional<std::string>(std::string_view key)>;
    // The app's options with the address read from the setting "TALOVEN_CRASH_DSN".
    static CrashReporterOptions fromSettings(const SettingLookup& setting);
};

} // namespace platform::crash
