#pragma once

#include "backend/JsonCodingFwd.hpp"

#include <array>
#include <optional>
#include <string_view>

namespace TVKAPI {

// The format of a custom guide source. Written as its raw text; reading matches the text exactly, in case
// too.
enum class CustomEPGResourceType { crossEPGSource, xmltv };

inline constexpr std::array<CustomEPGResourceType, 2> kAllCustomEPGResourceTypes{
    CustomEPGResourceType::crossEPGSource, CustomEPGResourceType::xmltv};

std::string_view rawValue(CustomEPGResourceType value) noexcept;
// The case whose raw text is exactly `raw`; none for any other text.
std::optional<CustomEPGResourceType> makeCustomEPGResourceType(std::string_view raw) noexcept;

template <>
struct JsonCoding<CustomEPGResourceType> {
    static CustomEPGResourceType decode(const nlohmann::json& value, const CodingPath& path);
    static nlohmann::json encode(CustomEPGResourceType value);
};

} // namespace TVKAPI
