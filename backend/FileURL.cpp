#include "backend/FileURL.hpp"

#include "backend/JsonCoding.hpp"

#include <cctype>

namespace TVKAPI {

namespace {
constexpr std::string_view kScheme = "file://";

// These are the unreserved URL characters plus "/", which is kept so path separators stay
// readable.
bool keptAsIs(unsigned char c) noexcept {
    return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

// -1 marks a character that is not a hex digit. Upper and lower case digits are both accepted.
int hexValue(char c) noexcept {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool startsWithScheme(std::string_view url) noexcept {
    if (url.size() < kScheme.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) {
            return false;
        }
    }
    return true;
}
} // namespace

std::string FileURL::fromPath(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // A relative path is resolved with std::filesystem::absolute, which resolves it against the
    // current working directory.
    const std::string absolute = (file.is_absolute() ? file : std::filesystem::absolute(file)).string();
    std::string url(kScheme);
    for (const char ch : absolute) {
        // The unsigned cast keeps bytes of 0x80 and above positive, so c >> 4 stays within 0 to 15
        // as an index into kHex.
        const auto c = static_cast<unsigned char>(ch);
        if (keptAsIs(c)) {
            url += ch;
        } else {
            url += '%';
            // The high nibble is written first. For example, a space (0x20) becomes "%20" and byte
            // 0xE9 becomes "%E9".
            url += kHex[c >> 4];
            url += kHex[c & 0x0F];
        }
    }
    return url;
}

std::optional<std::filesystem::path> FileURL::toPath(std::string_view url) {
    if (!startsWithScheme(url)) {
        return std::nullopt;
    }
    url.remove_prefix(kScheme.size());
    const auto slash = url.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view host = url.substr(0, slash);
    if (!host.empty() && host != "localhost") {
        return std::nullopt;
    }
    // The slash stays at the front of encoded, so the decoded path is always absolute.
    const std::string_view encoded = url.substr(slash);
    std::string decoded;
    decoded.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        // A "?" or "#" anywhere in the path rejects the whole address.
        if (c == '?' || c == '#') {
            return std::nullopt;
        }
        if (c != '%') {
            decoded += c;
            continue;
        }
        // Two characters must follow the "%". In "/a%2", i is 2 and i + 2 is 4, which equals the
        // size, so the address is rejected.
        if (i + 2 >= encoded.size()) {
            return std::nullopt;
        }
        const int high = hexValue(encoded[i + 1]);
        const int low = hexValue(encoded[i + 2]);
        // "%00" is refused so the decoded path can never hold a NUL byte.
        if (high < 0 || low < 0 || (high == 0 && low == 0)) {
            return std::nullopt;
        }
        decoded += static_cast<char>(high * 16 + low);
        // This skips the two hex digits; the loop's ++i then moves past them.
        i += 2;
    }
    return std::filesystem::path(decoded);
}

std::filesystem::path JsonCoding<std::filesystem::path>::decode(const nlohmann::json& value,
                                                                const CodingPath& path) {
    const auto text = JsonCoding<std::string>::decode(value, path);
    auto file = FileURL::toPath(text);
    if (!file) {
        // The message leaves out the rejected address itself.
        throw DecodingError(DecodingError::Kind::dataCorrupted, path, "Invalid file URL string.");
    }
    return std::move(*file);
}

nlohmann::json JsonCoding<std::filesystem::path>::encode(const std::filesystem::path& value) {
    return FileURL::fromPath(value);
}

} // namespace TVKAPI
