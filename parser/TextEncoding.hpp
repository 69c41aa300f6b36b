#pragma once

namespace TVKParser {

// Encodings a playlist file can be read in. Playlists are UTF-8 text.
enum class TextEncoding {
    utf8,
};

} // namespace TVKParser
