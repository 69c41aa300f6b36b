#pragma once

#include <string>
#include <string_view>

namespace platform::http {

// The content type registered for a file-name extension (without the dot, any letter case);
// "application/octet-stream" when none is known.
class ContentTypes {
public:
    static std::string forExtension(std::string_view extension);
    static constexpr std::string_view fallback = "application/octet-stream";
};

} // namespace platform::http
