#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace testsupport {

// A parameterized case's name from the text it tries: letters and digits kept, every run of other
// characters one underscore ("http://h.test" gives "http_h_test"); "Empty" for no text at all and
// "Blanks" for nothing but spaces.
inline std::string caseName(std::string_view text) {
    if (text.empty()) {
        return "Empty";
    }
    if (text.find_first_not_of(' ') == std::string_view::npos) {
        return "Blanks";
    }
    std::string name;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += c;
        } else if (name.empty() || name.back() != '_') {
            name += '_';
        }
    }
    return name;
}

} // namespace testsupport
