/*
 * Leaves every option at its default and copies in the looked-up address, or an empty string when
 * the lookup returns nothing.
 */
#include "platform/crash/CrashReporterOptions.hpp"

namespace platform::crash {

CrashReporterOptions CrashReporterOptions::fromSettings(const SettingLookup& setting) {
    CrashReporterOptions options;
    options.reportingAddress = setting("TALOVEN_CRASH_DSN").value_or("");
    return options;
}

} // namespace platform::crash
