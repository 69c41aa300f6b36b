#pragma once

#include "platform/auth/AuthenticationError.hpp"

#include <optional>

namespace platform::auth {

// The answer to one evaluation: success only when the owner authenticated. A refusal without an
// error is a plain no; `error` is set when the system failed or the user dismissed the prompt.
struct PolicyEvaluation {
    bool success = false;
    std::optional<AuthenticationError> error;
};

} // namespace platform::auth
