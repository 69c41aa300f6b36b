#pragma once

#include <string>
#include <string_view>

namespace platform::redaction {

// Rewrites every address ("scheme://...") inside a text so that it carries no secret: the user
// information becomes "***@" and every query value becomes "***" (keys stay, so a line still says
// what was asked). Playlist addresses of panel logins hold user names and passwords in exactly
// these places, and log files leave the device with support requests.
std::string redactAddresses(std::string_view text);

} // namespace platform::redaction
