#pragma once

#include <stdexcept>
#include <string>

namespace platform::notifications {

// The notification service cannot be reached or refused a call.
class NotificationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform::notifications
