/*
 * Turns a caught error into the type and description the crash reporter keeps. For a
 * std::exception, the type is the demangled dynamic type name and the description is what(). A
 * null pointer, or anything thrown that is not a std::exception, becomes "unknown" with "unknown
 * error".
 */
#include "platform/crash/CapturedError.hpp"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace platform::crash {
namespace {

// __cxa_demangle returns a malloc'd buffer, freed here through std::free. On any nonzero status
// the mangled name is returned as it is.
std::string demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                         &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

} // namespace

CapturedError CapturedError::from(const std::exception& error) {
    return CapturedError{demangle(typeid(error).name()), error.what()};
}

CapturedError CapturedError::from(const std::exception_ptr& error) {
    if (!error) {
        return CapturedError{"unknown", "unknown error"};
    }
    // Rethrowing is the only way to see what an exception_ptr holds.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return from(caught);
    } catch (...) {
        return CapturedError{"unknown", "unknown error"};
    }
}

} // namespace platform::crash
