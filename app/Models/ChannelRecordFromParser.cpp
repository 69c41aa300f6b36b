#include "app/Models/ChannelRecordFromParser.hpp"

#include "app/Models/AddressText.hpp"
#include "app/Models/VideoFileExtensions.hpp"
#include "parser/RegexTvShowParser.hpp"

#include <QString>
#include <algorithm>
#include <string_view>
#include <vector>

namespace {

bool isAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// The text as the model's QString gives it back: ASCII unchanged, invalid UTF-8 replaced.
std::string modelText(const std::string& text) {
    if (isAscii(text)) {
        return text;
    }
    return QString::fromStdString(text).toStdString();
}

bool isLowerLetter(char c) {
    return c >= 'a' && c <= 'z';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isUnreserved(char c) {
    return isLowerLetter(c) || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '-' || c == '.' || c == '_' ||
           c == '~';
}

// Lower-case DNS labels; no IPv4 form (the last label starts with a letter) and no "--", so that
// neither the numeric nor the international host forms come into play.
bool isPlainHost(std::string_view host) {
    if (host.empty() || host.size() > 253 || host.find("--") != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    while (true) {
        const auto dot = host.find('.', start);
        const auto label = host.substr(start, dot == std::string_view::npos ? host.npos : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
            return false;
        }
        for (const char c : label) {
            if (!isLowerLetter(c) && !isDigit(c) && c != '-') {
                return false;
            }
        }
        if (dot == std::string_view::npos) {
            return isLowerLetter(label.front());
        }
        start = dot + 1;
    }
}

// A port as parsing writes it back: no leading zero, at most 65535.
bool isPlainPort(std::string_view port) {
    if (port.empty() || port.size() > 5 || port.front() == '0') {
        return false;
    }
    unsigned value = 0;
    for (const char c : port) {
        if (!isDigit(c)) {
            return false;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value <= 65535;
}

// Segments of unreserved characters; no "." or ".." segment and no empty one but the last.
bool isPlainPath(std::string_view path) {
    if (path.empty()) {
        return true;
    }
    if (path.front() != '/') {
        return false;
    }
    path.remove_prefix(1);
    while (true) {
        const auto slash = path.find('/');
        const auto segment = path.substr(0, slash);
        if (segment == "." || segment == "..") {
            return false;
        }
        for (const char c : segment) {
            if (!isUnreserved(c)) {
                return false;
            }
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        if (segment.empty()) {
            return false;
        }
        path.remove_prefix(slash + 1);
    }
}

bool isPlainQuery(std::string_view query) {
    for (const char c : query) {
        if (!isUnreserved(c) && c != '=' && c != '&') {
            return false;
        }
    }
    return true;
}

// The path of an http(s) address in the form that parsing keeps as it is: it parses, its path is
// the text's path, and its stored text is the text itself. Most addresses of provider playlists are
// such. None for any other text.
std::optional<std::string_view> plainAddressPath(std::string_view text) {
    if (text.starts_with("http://")) {
        text.remove_prefix(7);
    } else if (text.starts_with("https://")) {
        text.remove_prefix(8);
    } else {
        return std::nullopt;
    }
    const auto hostEnd = std::min(text.find_first_of(":/?#"), text.size());
    if (!isPlainHost(text.substr(0, hostEnd))) {
        return std::nullopt;
    }
    text.remove_prefix(hostEnd);
    if (text.starts_with(':')) {
        const auto portEnd = std::min(text.find_first_of("/?#"), text.size());
        if (!isPlainPort(text.substr(1, portEnd - 1))) {
            return std::nullopt;
        }
        text.remove_prefix(portEnd);
    }
    const auto pathEnd = std::min(text.find('?'), text.size());
    const auto path = text.substr(0, pathEnd);
    if (!isPlainPath(path) || !(pathEnd == text.size() || isPlainQuery(text.substr(pathEnd + 1)))) {
        return std::nullopt;
    }
    return path;
}

// The extension as the raw text shows it, read the way the parsed address's path would give it.
// Differs from the parsed form only through escapes, which the caller rules out.
std::string_view rawPathExtension(std::string_view text) {
    text = text.substr(0, text.find_first_of("?#"));
    while (!text.empty() && text.back() == '/') {
        text.remove_suffix(1);
    }
    text = text.substr(text.rfind('/') + 1);
    const auto dot = text.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
}

bool isVideoFileExtension(std::string_view extension) {
    // The set's members as Latin-1 bytes, compared without making a QString per entry.
    static const std::vector<std::string> extensions = [] {
        std::vector<std::string> latin1;
        for (const auto& member : videoFileExtensions()) {
            latin1.push_back(member.toLatin1().toStdString());
        }
        return latin1;
    }();
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

std::optional<std::string> logoText(const std::optional<std::string>& logo) {
    if (!logo) {
        return std::nullopt;
    }
    if (plainAddressPath(*logo)) {
        return *logo;
    }
    const auto address = AddressText::parse(QString::fromStdString(*logo));
    if (!address) {
        return std::nullopt;
    }
    return AddressText::text(*address).toStdString();
}

} // namespace

bool ChannelRecordFromParser::isFilmAddress(const std::optional<std::string>& url) {
    if (!url) {
        return false;
    }
    // Most entries are live streams: their extension rules them out without parsing the address.
    if (url->find('%') == std::string::npos && !isVideoFileExtension(rawPathExtension(*url))) {
        return false;
    }
    if (const auto path = plainAddressPath(*url)) {
        return isVideoFileExtension(rawPathExtension(*path));
    }
    const auto address = AddressText::parse(QString::fromStdString(*url));
    return address && videoFileExtensions().contains(AddressText::pathExtension(*address));
}

TVKDB::ChannelDao ChannelRecordFromParser::make(const TVKParser::ParserChannel& entry, const TVKDB::Uuid& id,
                                                const TVKDB::Uuid& sectionId) {
    TVKDB::ChannelDao record;
    record.id = id;
    const bool isFilm = isFilmAddress(entry.url);
    record.channelType = isFilm ? TVKDB::ChannelType::vod : TVKDB::ChannelType::live;
    record.indexableName = isFilm ? std::string("avi") : modelText(entry.indexableName);
    record.order = entry.order;
    record.url = entry.url ? modelText(*entry.url) : std::string();
    record.logoUrl = logoText(entry.logo);
    record.name = modelText(entry.name);
    record.nameRaw = modelText(entry.nameRaw);
    record.isFavourite = false;
    record.sectionId = sectionId;
    record.isNew = true;

    // Only films can be episodes: a live stream stays live whatever its name says.
    if (isFilm) {
        if (const auto show = TVKParser::RegexTvShowParser::parse(entry.nameRaw); show && show->isValid()) {
            record.channelType = TVKDB::ChannelType::tvSerie;
            record.seasonNumber = show->season;
            record.episodeNumber = show->episode;
            record.name = modelText(show->name);
        }
    }
    return record;
}
