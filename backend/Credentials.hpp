#pragma once

#include <string>

namespace TVKAPI {

// The HTTP Basic credentials of the two services (the Base64 text after "Basic "). They are
// settings, never part of the program; an empty one sends no "Authorization" header.
struct Credentials {
    std::string apiCredential;
    std::string jiraCredential;
};

} // namespace TVKAPI
