#pragma once

#include "backend/JsonCodingFwd.hpp"

#include <array>
#include <optional>
#include <string_view>

namespace TVKAPI {

// How often the backend reads a custom guide source. Written as its raw text; reading matches the text
// exactly, in case too.
enum class CustomEPGRefreshRate { daily, twelveHours, seventyTwoHours, weekly, monthly };

inline constexpr std::array<CustomEPGRefreshRate, 5> kAllCustomEPGRefreshRates{
    CustomEPGRefreshRate::daily, CustomEPGRefreshRate::twelveHours, CustomEPGRefreshRate::seventyTwoHours,
    CustomEPGRefreshRate::weekly, CustomEPGRefreshRate::monthly};

std::string_view rawValue(CustomEPGRefreshRate value) noexcept;
// The case whose raw text is exactly `raw`; none for any other text.
std::optional<CustomEPGRefreshRate> makeCustomEPGRefreshRate(std::string_view raw) noexcept;

template <>
struct JsonCoding<CustomEPGRefreshRate> {
    static CustomEPGRefreshRate decode(const nlohmann::json& value, const CodingPath& path);
    static nlohmann::json encode(CustomEPGRefreshRate value);
};

} // namespace TVKAPI
