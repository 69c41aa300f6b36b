/*
 * Maps a file extension to a MIME type by binary search in a fixed table, with a fallback type for
 * anything unknown. The compile-time check refuses a table that is not sorted, since the search
 * depends on the order.
 */
#include "platform/http/ContentTypes.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace platform::http {

namespace {
// Sorted by extension for the binary search below.
constexpr std::array<std::pair<std::string_view, std::string_view>, 40> kTable{{
    {"7z", "application/x-7z-compressed"},
    {"aac", "audio/aac"},
    {"avi", "video/x-msvideo"},
    {"bmp", "image/bmp"},
    {"csv", "text/csv"},
    {"gif", "image/gif"},
    {"gz", "application/gzip"},
    {"heic", "image/heic"},
    {"htm", "text/html"},
    {"html", "text/html"},
    {"ico", "image/vnd.microsoft.icon"},
    {"jpeg", "image/jpeg"},
    {"jpg", "image/jpeg"},
    {"js", "text/javascript"},
    {"json", "application/json"},
    {"log", "text/plain"},
    {"m3u", "audio/x-mpegurl"},
    {"m3u8", "application/vnd.apple.mpegurl"},
    {"m4a", "audio/mp4"},
    {"m4v", "video/x-m4v"},
    {"mkv", "video/x-matroska"},
    {"mov", "video/quicktime"},
    {"mp3", "audio/mpeg"},
    {"mp4", "video/mp4"},
    {"mpeg", "video/mpeg"},
    {"ogg", "audio/ogg"},
    {"pdf", "application/pdf"},
    {"png", "image/png"},
    {"svg", "image/svg+xml"},
    {"tar", "application/x-tar"},
    {"ts", "video/mp2t"},
    {"tsv", "text/tab-separated-values"},
    {"txt", "text/plain"},
    {"wav", "audio/wav"},
    {"webm", "video/webm"},
    {"webp", "image/webp"},
    {"xml", "application/xml"},
    {"xmltv", "application/xml"},
    {"yaml", "application/yaml"},
    {"zip", "application/zip"},
}};

static_assert(std::is_sorted(kTable.begin(), kTable.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; }));
} // namespace

std::string ContentTypes::forExtension(std::string_view extension) {
    std::string key(extension);
    // Only ASCII A to Z are lowered, regardless of locale, so "PNG" and "Png" both find "png".
    std::transform(key.begin(), key.end(), key.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    // lower_bound gives the first entry that is not below the key. For "m3u8" that is the "m3u8"
    // entry itself, while "m3" lands on "m3u" and fails the equality check.
    const auto found =
        std::lower_bound(kTable.begin(), kTable.end(), key,
                         [](const auto& entry, const std::string& k) { return entry.first < k; });
    // The extension is taken without a dot, so ".png" or an empty text matches nothing and gets
    // the fallback.
    if (found == kTable.end() || found->first != key) {
        return std::string(fallback);
    }
    return std::string(found->second);
}

} // namespace platform::http
