#pragma once

#include "platform/auth/AuthenticationError.hpp"

#include <optional>

namespace platform::auth {

// Whether the policy can be evaluated on this system right now. When it cannot, `error` says why
// when the system said; a plain refusal carries none.
struct PolicyCheck {
    bool canEvaluate = false;
    std::optional<AuthenticationError> error;
};

} // namespace platform::auth
