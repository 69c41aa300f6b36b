#pragma once

#include "backend/JsonCodingFwd.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace TVKAPI {

// The "file://" address text of a local file, for records that carry a file's location in JSON.
class FileURL {
public:
    // "file:///tmp/a%20b.m3u" for /tmp/a b.m3u; a relative path is made absolute first. Every byte
    // but A-Z a-z 0-9 - . _ ~ and "/" is percent-encoded.
    static std::string fromPath(const std::filesystem::path& file);
    // The local path of a "file://" address with an empty or "localhost" host; none for any other
    // text (another scheme or host, a query or fragment, a bad or NUL escape, a relative path).
    static std::optional<std::filesystem::path> toPath(std::string_view url);
};

// A local file travels as its "file://" address text.
template <>
struct JsonCoding<std::filesystem::path> {
    static std::filesystem::path decode(const nlohmann::json& value, const CodingPath& path);
    static nlohmann::json encode(const std::filesystem::path& value);
};

} // namespace TVKAPI
