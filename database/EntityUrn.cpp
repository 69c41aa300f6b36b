/*
 * Builds entity references, renders them as "Urn:type:valueType:key" text, reads that text back
 * from TEXT or UTF-8 BLOB database values, and converts them to and from JSON. fromText does the
 * parsing for both database input and plain text. isValidUtf8 checks BLOB bytes before they are
 * viewed as characters. The hash mixes the same three fields that equality compares.
 */
#include "database/EntityUrn.hpp"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

namespace TVKDB {

namespace {

// Walks one encoded character at a time. The lead byte gives the length and its payload bits, and
// each continuation byte must be 10xxxxxx and adds six bits. For example, C3 A9 gives 0x03<<6 |
// 0x29 = 0xE9.
bool isValidUtf8(const std::uint8_t* data, std::size_t size) {
    std::size_t i = 0;
    while (i < size) {
        std::uint8_t lead = data[i];
        std::size_t length = 0;
        std::uint32_t codePoint = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xe0) == 0xc0) {
            length = 2;
            codePoint = lead & 0x1f;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3;
            codePoint = lead & 0x0f;
        } else if ((lead & 0xf8) == 0xf0) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the buffer is invalid.
        if (i + length > size)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((data[i + k] & 0xc0) != 0x80)
                return false;
            codePoint = codePoint << 6 | (data[i + k] & 0x3f);
        }
        // No overlong forms, no surrogates, nothing past U+10FFFF.
        static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // The minimum is looked up by length. For example, C0 80 decodes to 0, which is below
        // 0x80, so it is rejected as overlong.
        if (codePoint < smallest[length] || codePoint > 0x10ffff ||
            (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

} // namespace

EntityUrn EntityUrn::fromUuid(const Uuid& uuid, EntityUrnType type) {
    return EntityUrn{uuid.lowercaseString(), type, EntityUrnValueType::uuid};
}

EntityUrn EntityUrn::fromValue(std::string value, EntityUrnType type) {
    return EntityUrn{std::move(value), type, EntityUrnValueType::value};
}

EntityUrn EntityUrn::empty() {
    return EntityUrn{std::string(), EntityUrnType::empty, EntityUrnValueType::value};
}

// The call is qualified because inside a member, plain rawValue would name the string field.
std::string EntityUrn::text() const {
    std::string result = "Urn:";
    result += TVKDB::rawValue(type);
    result += ':';
    result += TVKDB::rawValue(valueType);
    result += ':';
    result += rawValue;
    return result;
}

platform::sql::Value EntityUrn::databaseValue() const {
    return platform::sql::Value(text());
}

std::optional<EntityUrn> EntityUrn::fromText(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // The loop runs once past the last colon so the final piece is taken. For example,
    // "Urn:Channel:Guid:abc" gives Urn, Channel, Guid and abc, while doubled colons add no piece.
    while (start <= text.size()) {
        auto end = text.find(':', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        // Parsing stops as soon as a fifth piece appears, so a key that itself holds a colon is
        // refused.
        if (pieces.size() > 4)
            return std::nullopt;
        start = end + 1;
    }
    if (pieces.size() != 4)
        return std::nullopt;
    auto type = entityUrnTypeFromRawValue(pieces[1]);
    auto valueType = entityUrnValueTypeFromRawValue(pieces[2]);
    if (!type || !valueType)
        return std::nullopt;
    return EntityUrn{std::string(pieces[3]), *type, *valueType};
}

std::optional<EntityUrn> EntityUrn::fromDatabaseValue(const platform::sql::Value& value) {
    if (auto text = value.text())
        return fromText(*text);
    if (auto blob = value.blob()) {
        // The bytes are checked before being reinterpreted as chars, so only valid UTF-8 reaches
        // fromText.
        if (!isValidUtf8(blob->data(), blob->size()))
            return std::nullopt;
        return fromText(std::string_view(reinterpret_cast<const char*>(blob->data()), blob->size()));
    }
    // NULL, integer and real values give no reference.
    return std::nullopt;
}

void to_json(nlohmann::json& json, const EntityUrn& urn) {
    json = nlohmann::json{{"rawValue", urn.rawValue},
                          {"type", std::string(rawValue(urn.type))},
                          {"valueType", std::string(rawValue(urn.valueType))}};
}

void from_json(const nlohmann::json& json, EntityUrn& urn) {
    // at() throws for a missing key; a raw text that names no case is corrupted data.
    auto rawValueText = json.at("rawValue").get<std::string>();
    auto typeText = json.at("type").get<std::string>();
    auto valueTypeText = json.at("valueType").get<std::string>();
    auto type = entityUrnTypeFromRawValue(typeText);
    if (!type)
        throw std::invalid_argument("data corrupted: unknown entity type \"" + typeText + "\"");
    auto valueType = entityUrnValueTypeFromRawValue(valueTypeText);
    if (!valueType)
        throw std::invalid_argument("data corrupted: unknown entity value type \"" + valueTypeText + "\"");
    // urn is assigned only after both lookups succeed, so a throw leaves it unchanged.
    urn = EntityUrn{std::move(rawValueText), *type, *valueType};
}

} // namespace TVKDB

// Starts from the key's hash and folds in the two raw texts. These are the fields equality
// compares, so equal references hash alike.
std::size_t std::hash<TVKDB::EntityUrn>::operator()(const TVKDB::EntityUrn& urn) const noexcept {
    std::size_t hash = std::hash<std::string>{}(urn.rawValue);
    auto combine = [&hash](std::string_view part) {
        hash ^= std::hash<std::string_view>{}(part) + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    };
    combine(TVKDB::rawValue(urn.type));
    combine(TVKDB::rawValue(urn.valueType));
    return hash;
}
