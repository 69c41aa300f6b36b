#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace TVKDB::testing {

// Sets the process's time zone (TZ) for the life of the object and restores the earlier value after.
class TimeZoneOverride {
public:
    explicit TimeZoneOverride(const std::string& zone) {
        if (const char* previous = std::getenv("TZ"))
            m_previous = previous;
        ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
    }
    ~TimeZoneOverride() {
        if (m_previous)
            ::setenv("TZ", m_previous->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    TimeZoneOverride(const TimeZoneOverride&) = delete;
    TimeZoneOverride& operator=(const TimeZoneOverride&) = delete;

private:
    std::optional<std::string> m_previous;
};

} // namespace TVKDB::testing
