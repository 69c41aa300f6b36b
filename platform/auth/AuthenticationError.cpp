/*
 * Keeps the kind code beside the description, which std::runtime_error returns from what().
 */
#include "platform/auth/AuthenticationError.hpp"

#include <utility>

namespace platform::auth {

AuthenticationError::AuthenticationError(std::string code, const std::string& description)
    : std::runtime_error(description)
    , m_code(std::move(code)) {}

} // namespace platform::auth
