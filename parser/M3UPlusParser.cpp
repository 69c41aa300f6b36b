#include "parser/M3UPlusParser.hpp"

#include "parser/Text.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>
#include <vector>

namespace TVKParser {

namespace {

// Where an attribute stands in a text: the key, its value, and where the cut ends.
struct AttributeSpan {
    std::size_t keyBegin;
    std::size_t valueBegin;
    std::size_t valueEnd;
    std::size_t cutEnd;
};

// The attribute whose key starts at `keyBegin` of the text.
AttributeSpan attributeAt(std::string_view text, std::size_t keyBegin, std::size_t keySize) {
    const std::size_t afterKey = keyBegin + keySize;
    AttributeSpan span{keyBegin, afterKey, text.size(), afterKey};
    const std::size_t firstQuote =
        afterKey < text.size() && text[afterKey] == '"' ? afterKey : text.find('"', afterKey);
    if (firstQuote == std::string_view::npos) {
        return span;
    }
    // The value starts one character past the key, wherever the first quote stands: with a blank
    // before the quote, the value keeps the quote.
    span.valueBegin = afterKey + text::decodeAt(text, afterKey).length;
    const std::size_t secondQuote = text.find('"', firstQuote + 1);
    if (secondQuote != std::string_view::npos) {
        span.valueEnd = secondQuote;
        span.cutEnd = secondQuote + 1;
    }
    return span;
}

std::optional<AttributeSpan> locateAttribute(std::string_view text, std::string_view key) {
    const std::size_t keyBegin = text::findIgnoringCase(text, key);
    if (keyBegin == std::string_view::npos) {
        return std::nullopt;
    }
    return attributeAt(text, keyBegin, key.size());
}

// The text of an EXTINF line: its first non-empty part between occurrences of "#EXTINF:".
std::optional<std::string_view> extInfText(std::string_view line) {
    std::size_t from = 0;
    for (;;) {
        const std::size_t found = line.find(M3UPlusParser::extInf, from);
        const std::size_t partEnd = found == std::string_view::npos ? line.size() : found;
        if (partEnd > from) {
            return line.substr(from, partEnd - from);
        }
        if (found == std::string_view::npos) {
            return std::nullopt;
        }
        from = found + M3UPlusParser::extInf.size();
    }
}

enum AttributeKey : std::size_t { tvgIdKey, tvgNameKey, tvgLogoKey, groupTitleKey };

constexpr std::array<std::string_view, 4> attributeKeys{M3UPlusParser::tvgId, M3UPlusParser::tvgName,
                                                        M3UPlusParser::tvgLogo, M3UPlusParser::groupTitle};
// Every key ends in '=': its first occurrence ends at the first '=' that completes it.
static_assert(std::ranges::all_of(attributeKeys, [](std::string_view key) { return key.back() == '='; }));

// Whether `key` (found ignoring case) ends at `end` of the text, compared from its end: the letters
// before the '=' tell most keys apart.
bool keyEndsAt(std::string_view text, std::size_t end, std::string_view key) {
    if (end + 1 < key.size()) {
        return false;
    }
    const std::size_t begin = end + 1 - key.size();
    for (std::size_t i = key.size(); i-- > 0;) {
        if (text::lowerAscii(text[begin + i]) != text::lowerAscii(key[i])) {
            return false;
        }
    }
    return true;
}

// Takes each of the four keys once, in this order, each searched in what the earlier ones left, and
// calls visit(key, value) for those found; the value is valid during the call only.
template <typename Visit>
void scanAttributes(std::string_view text, Visit&& visit) {
    // Reused between pairs: the text left, and where its '=' stand.
    thread_local std::string remaining;
    thread_local std::vector<std::size_t> signs;
    remaining.assign(text);
    signs.clear();
    for (std::size_t at = 0; at < text.size();) {
        const void* sign = std::memchr(text.data() + at, '=', text.size() - at);
        if (sign == nullptr) {
            break;
        }
        signs.push_back(static_cast<std::size_t>(static_cast<const char*>(sign) - text.data()));
        at = signs.back() + 1;
    }
    for (std::size_t key = 0; key < attributeKeys.size(); ++key) {
        const std::string_view left(remaining);
        const auto sign = std::ranges::find_if(
            signs, [&](std::size_t position) { return keyEndsAt(left, position, attributeKeys[key]); });
        if (sign == signs.end()) {
            continue;
        }
        const AttributeSpan span =
            attributeAt(left, *sign + 1 - attributeKeys[key].size(), attributeKeys[key].size());
        visit(key, left.substr(span.valueBegin, span.valueEnd - span.valueBegin));
        if (key + 1 == attributeKeys.size()) {
            break; // nothing left to search
        }
        const std::size_t cut = span.cutEnd - span.keyBegin;
        remaining.erase(span.keyBegin, cut);
        std::erase_if(
            signs, [&](std::size_t position) { return position >= span.keyBegin && position < span.cutEnd; });
        for (std::size_t& position : signs) {
            if (position >= span.cutEnd) {
                position -= cut;
            }
        }
    }
}

} // namespace

std::size_t M3UPlusParser::defaultConsumerCount() noexcept {
    return 3 * std::max(1U, std::thread::hardware_concurrency());
}

M3UPlusParser::M3UPlusParser(std::size_t consumerCount, std::size_t readChunkSize) noexcept
    : m_consumerCount(std::max<std::size_t>(consumerCount, 1))
    , m_readChunkSize(std::max<std::size_t>(readChunkSize, 1)) {}

void M3UPlusParser::processLine(const ChannelLine& line, ChannelSection& collector) const {
    if (auto entry = makeEntry(line)) {
        collector.add(std::move(entry->channel), std::move(entry->sectionName));
    }
}

std::optional<ChannelSection::Entry> M3UPlusParser::makeEntry(const ChannelLine& line) const {
    std::string sectionName;
    auto channel = makeChannel(line.line1, line.line2, line.order, sectionName);
    if (!channel) {
        return std::nullopt;
    }
    return ChannelSection::Entry{std::move(*channel), std::move(sectionName)};
}

std::optional<ParserChannel> M3UPlusParser::makeChannel(std::string_view line1, std::string_view line2,
                                                        std::int64_t order, std::string& sectionName) const {
    ParserChannel channel;
    if (!fillChannel(line1, line2, order, channel, sectionName)) {
        return std::nullopt;
    }
    return channel;
}

bool M3UPlusParser::fillChannel(std::string_view line1, std::string_view line2, std::int64_t order,
                                ParserChannel& channel, std::string& sectionName) const {
    const auto text = extInfText(line1);
    if (!text) {
        return false;
    }
    channel.indexableName = defaultChannelId;
    channel.order = order;
    channel.url.emplace(line2);
    sectionName = defaultSectionName;
    parseAttributes(*text, channel, sectionName);
    if (channel.name.empty()) {
        // No tvg-name value: the display name after the last comma, or "ext" without a comma.
        const std::size_t comma = text->rfind(',');
        channel.name = comma == std::string_view::npos ? defaultChannelId : text->substr(comma + 1);
        channel.nameRaw = channel.name;
    }
    return true;
}

bool M3UPlusParser::makesChannel(std::string_view line1) {
    return extInfText(line1).has_value();
}

bool M3UPlusParser::sectionNameOf(std::string_view line1, std::string& sectionName) {
    const auto text = extInfText(line1);
    if (!text) {
        return false;
    }
    sectionName = defaultSectionName;
    scanAttributes(*text, [&sectionName](std::size_t key, std::string_view value) {
        if (key == groupTitleKey && !value.empty()) {
            sectionName = value;
        }
    });
    return true;
}

void M3UPlusParser::parseAttributes(std::string_view text, ParserChannel& channel, std::string& sectionName) {
    scanAttributes(text, [&](std::size_t key, std::string_view value) {
        if (value.empty()) {
            return; // a value counts only when it has text
        }
        switch (key) {
        case tvgIdKey:
            channel.indexableName = value;
            break;
        case tvgNameKey:
            channel.name = value;
            channel.nameRaw = value;
            break;
        case tvgLogoKey:
            channel.logo.emplace(value);
            break;
        default:
            sectionName = value;
            break;
        }
    });
}

M3UPlusParser::ExtractedAttribute M3UPlusParser::extractAttribute(std::string_view text,
                                                                  std::string_view key) {
    const auto span = locateAttribute(text, key);
    if (!span) {
        return {std::nullopt, std::string(text)};
    }
    ExtractedAttribute result;
    result.value = std::string(text.substr(span->valueBegin, span->valueEnd - span->valueBegin));
    result.remaining.reserve(text.size() - (span->cutEnd - span->keyBegin));
    result.remaining.append(text.substr(0, span->keyBegin));
    result.remaining.append(text.substr(span->cutEnd));
    return result;
}

} // namespace TVKParser
