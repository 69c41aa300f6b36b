#pragma once

#include "backend/JsonCodingFwd.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace TVKAPI {

// The kinds of support request the help form offers. Written as the raw number; each kind has a
// label and the tracker's request-type id, which is not the raw number.
enum class JiraRequestType : int {
    technicalSupport = 0,
    otherQuestions = 1,
    reportBug = 2,
    suggestNewFeature = 3,
    suggestImprovement = 4,
};

// Every case, in the order the help form lists them.
inline constexpr std::array<JiraRequestType, 5> kAllJiraRequestTypes{
    JiraRequestType::technicalSupport, JiraRequestType::otherQuestions, JiraRequestType::reportBug,
    JiraRequestType::suggestNewFeature, JiraRequestType::suggestImprovement};

constexpr int rawValue(JiraRequestType value) noexcept {
    return static_cast<int>(value);
}
// The case of raw number `raw`; none outside 0 to 4.
std::optional<JiraRequestType> makeJiraRequestType(std::int64_t raw) noexcept;
// The label shown to the user ("Report bug").
std::string_view title(JiraRequestType value) noexcept;
// The tracker's request-type id sent when the request is created ("6" for reportBug).
std::string_view requestTypeId(JiraRequestType value) noexcept;

template <>
struct JsonCoding<JiraRequestType> {
    static JiraRequestType decode(const nlohmann::json& value, const CodingPath& path);
    static nlohmann::json encode(JiraRequestType value);
};

} // namespace TVKAPI
