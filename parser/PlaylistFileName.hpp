#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace TVKParser {

// Local names of downloaded playlists: an identifier, a dot, and the extension of the remote address.
// The extension comes from outside and becomes part of a file name, so only a plain one is taken.
struct PlaylistFileName {
    // The text after the last dot of the address's last path segment (query and fragment not included),
    // when it is 1 to 16 ASCII letters and digits; none otherwise. The segment is taken as written,
    // without decoding escapes.
    static std::optional<std::string> pathExtension(std::string_view url);

    // "<identifier>.<extension>", or "<identifier>." when the address has no extension.
    static std::string make(std::string_view identifier, std::string_view url);
};

} // namespace TVKParser
