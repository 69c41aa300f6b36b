#pragma once

#include "platform/logging/LogSink.hpp"

#include <memory>
#include <string>

namespace platform::logging {

// The system log: syslog(3), which the systemd journal also receives on systems that have one.
std::shared_ptr<LogSink> makeSystemLogSink(const std::string& identifier);

} // namespace platform::logging
