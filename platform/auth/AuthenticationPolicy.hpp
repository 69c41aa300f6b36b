#pragma once

namespace platform::auth {

// What the device owner has to prove. One policy only: the owner's own credentials (passcode,
// password or a biometric the system accepts in their place). The value is the one screens and
// stores pass around.
enum class AuthenticationPolicy : int {
    deviceOwnerAuthentication = 2,
};

} // namespace platform::auth
