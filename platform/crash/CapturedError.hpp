#pragma once

#include <exception>
#include <string>

namespace platform::crash {

// What the crash reporter keeps of a caught error: its type and its description.
struct CapturedError {
    std::string type;
    std::string description;

    // Reads the dynamic type and what() of a std::exception; other throwables become "unknown".
    static CapturedError from(const std::exception_ptr& error);
    static CapturedError from(const std::exception& error);
};

} // namespace platform::crash
