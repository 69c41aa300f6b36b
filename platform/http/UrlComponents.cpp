#include "platform/http/UrlComponents.hpp"

#include "platform/http/CurlEasy.hpp"
#include "platform/http/HttpError.hpp"

#include <algorithm>

namespace platform::http {

namespace {
bool isUnreserved(unsigned char c) noexcept {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}
} // namespace

std::string UrlComponents::percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            encoded += ch;
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0x0F];
        }
    }
    return encoded;
}

std::string UrlComponents::withQuery(const std::string& url, const std::vector<QueryItem>& items) {
    if (!isHttpAddress(url)) {
        throw HttpError(HttpError::Kind::invalidAddress, "not an http or https address");
    }
    std::string base = url.substr(0, url.find_first_of("?#"));
    std::string query;
    for (const auto& [name, value] : items) {
        query += query.empty() ? "" : "&";
        query += percentEncode(name);
        query += '=';
        query += percentEncode(value);
    }
    if (!items.empty()) {
        base += '?';
        base += query;
    }
    if (!isHttpAddress(base)) {
        throw HttpError(HttpError::Kind::invalidAddress, "the address does not take a query");
    }
    return base;
}

std::string UrlComponents::appendingPathSegment(std::string base, std::string_view segment) {
    base += '/';
    if (!segment.empty() && std::all_of(segment.begin(), segment.end(), [](char c) { return c == '.'; })) {
        for (std::size_t i = 0; i < segment.size(); ++i) {
            base += "%2E";
        }
        return base;
    }
    base += percentEncode(segment);
    return base;
}

} // namespace platform::http
