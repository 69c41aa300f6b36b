/*
 * Converts a guide source format to its raw wire text and back. Decoding reads a JSON string and
 * searches kAllCustomEPGResourceTypes for an exact match, and encoding writes rawValue's text. A
 * new format needs an entry in both the switch and the array.
 */
#include "backend/CustomEPGResourceType.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

std::string_view rawValue(CustomEPGResourceType value) noexcept {
    switch (value) {
    case CustomEPGResourceType::crossEPGSource:
        return "crossepgsource";
    case CustomEPGResourceType::xmltv:
        return "xmltv";
    }
    // This fallback is reached only by a value outside the two cases. Its empty text never matches
    // a real case.
    return "";
}

std::optional<CustomEPGResourceType> makeCustomEPGResourceType(std::string_view raw) noexcept {
    // "XMLTV" or "CrossEPGSource" gives no value, because the comparison is exact and
    // case-sensitive.
    for (const auto value : kAllCustomEPGResourceTypes) {
        if (rawValue(value) == raw) {
            return value;
        }
    }
    return std::nullopt;
}

CustomEPGResourceType JsonCoding<CustomEPGResourceType>::decode(const nlohmann::json& value,
                                                                const CodingPath& path) {
    // Anything other than a JSON string fails here with the string decoder's error.
    const auto text = JsonCoding<std::string>::decode(value, path);
    const auto found = makeCustomEPGResourceType(text);
    if (!found) {
        throw DecodingError(DecodingError::Kind::dataCorrupted, path,
                            "Cannot initialize CustomEPGResourceType from the given text.");
    }
    return *found;
}

nlohmann::json JsonCoding<CustomEPGResourceType>::encode(CustomEPGResourceType value) {
    return std::string(rawValue(value));
}

} // namespace TVKAPI
