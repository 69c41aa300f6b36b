#pragma once

#include <stdexcept>
#include <string>

namespace platform::auth {

// A failure of the system's authentication service: unreachable, refusing the request, not knowing
// the app's action, a malformed answer or a prompt the user dismissed. `code` names the kind (a D-Bus error
// name, or one of the codes below); what() is the description meant for the log.
class AuthenticationError : public std::runtime_error {
public:
    static constexpr const char* dismissedCode = "taloven.auth.dismissed";
    static constexpr const char* noAgentCode = "taloven.auth.no-agent";
    static constexpr const char* malformedReplyCode = "taloven.auth.malformed-reply";
    static constexpr const char* actionNotRegisteredCode = "taloven.auth.action-not-registered";

    AuthenticationError(std::string code, const std::string& description);

    const std::string& code() const noexcept { return m_code; }

private:
    std::string m_code;
};

} // namespace platform::auth
