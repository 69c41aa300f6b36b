/*
 * Maps each guide refresh rate to its lowercase wire text and back. Decoding first reads a JSON
 * string, then looks for an exact match in the case list. Encoding writes the raw text. The switch
 * in rawValue and kAllCustomEPGRefreshRates must name the same cases, or a case that is written
 * cannot be read back.
 */
#include "backend/CustomEPGRefreshRate.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

std::string_view rawValue(CustomEPGRefreshRate value) noexcept {
    switch (value) {
    case CustomEPGRefreshRate::daily:
        return "daily";
    case CustomEPGRefreshRate::twelveHours:
        return "twelvehours";
    case CustomEPGRefreshRate::seventyTwoHours:
        return "seventytwohours";
    case CustomEPGRefreshRate::weekly:
        return "weekly";
    case CustomEPGRefreshRate::monthly:
        return "monthly";
    }
    // Only a value outside the declared cases reaches this line. Its empty text matches no case in
    // makeCustomEPGRefreshRate.
    return "";
}

std::optional<CustomEPGRefreshRate> makeCustomEPGRefreshRate(std::string_view raw) noexcept {
    // This is a linear search over five entries. Case matters here, so "Daily" gives no value
    // where "daily" succeeds.
    for (const auto value : kAllCustomEPGRefreshRates) {
        if (rawValue(value) == raw) {
            return value;
        }
    }
    return std::nullopt;
}

CustomEPGRefreshRate JsonCoding<CustomEPGRefreshRate>::decode(const nlohmann::json& value,
                                                              const CodingPath& path) {
    // A value that is not a JSON string fails inside the string decoder, before any match is
    // tried.
    const auto text = JsonCoding<std::string>::decode(value, path);
    const auto found = makeCustomEPGRefreshRate(text);
    if (!found) {
        // The message names the path but not the rejected text.
        throw DecodingError(DecodingError::Kind::dataCorrupted, path,
                            "Cannot initialize CustomEPGRefreshRate from the given text.");
    }
    return *found;
}

nlohmann::json JsonCoding<CustomEPGRefreshRate>::encode(CustomEPGRefreshRate value) {
    return std::string(rawValue(value));
}

} // namespace TVKAPI
