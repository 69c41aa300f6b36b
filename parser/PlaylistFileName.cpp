/*
 * Builds a local playlist file name from an identifier and the extension in a remote address, and
 * accepts only a short run of ASCII letters and digits as that extension.
 */
#include "parser/PlaylistFileName.hpp"

#include <algorithm>

namespace TVKParser {

namespace {
constexpr std::size_t maxExtensionLength = 16;

bool isAsciiAlphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string_view pathOf(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) {
        return url;
    }
    const std::size_t pathBegin = url.find('/', scheme + 3);
    return pathBegin == std::string_view::npos ? std::string_view() : url.substr(pathBegin);
}
} // namespace

std::optional<std::string> PlaylistFileName::pathExtension(std::string_view url) {
    const std::string_view path = pathOf(url);
    const std::size_t slash = path.rfind('/');
    const std::string_view segment = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = segment.rfind('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view extension = segment.substr(dot + 1);
    if (extension.empty() || extension.size() > maxExtensionLength ||
        !std::all_of(extension.begin(), extension.end(), isAsciiAlphanumeric)) {
        return std::nullopt;
    }
    return std::string(extension);
}

std::string PlaylistFileName::make(std::string_view identifier, std::string_view url) {
    std::string name(identifier);
    name += '.';
    if (const auto extension = pathExtension(url)) {
        name += *extension;
    }
    return name;
}

} // namespace TVKParser
