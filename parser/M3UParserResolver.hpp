#pragma once

#include "parser/M3UParser.hpp"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

namespace TVKParser {

// Decides from the first lines of a playlist file whether it is an extended M3U playlist with per-channel
// attributes, and hands back the parser for it. Holds only constants; safe to share between threads.
struct M3UParserResolver {
    // Countable lines (lines with at least one word) examined at most.
    std::size_t maxLineToRead = 5;
    // Attribute keys that identify the format, compared exactly. Both spellings of the guide key count:
    // most public playlists carry only the lower-case tvg-id, which the parser itself reads.
    std::unordered_set<std::string> identifiers{"tvg-ID", "tvg-id", "tvg-name", "tvg-logo", "group-title"};

    // The parser for the file; none when lines were read and none identified the format.
    // Throws M3UParserResolverError::cannotRead when no countable line was read, and the open failure
    // of FileStreamReader unchanged.
    std::unique_ptr<M3UParser> resolve(const std::filesystem::path& file) const;

    // One word of a line with everything from its first "=" removed. The cut stops at a line-break
    // character, which stays, and starts again at a later "=".
    static std::string plusCleaner(std::string_view piece);
};

} // namespace TVKParser
