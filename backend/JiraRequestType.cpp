/*
 * Links each support request kind to its raw number, its user-facing label and the tracker's
 * request-type id. Decoding reads a JSON integer and searches kAllJiraRequestTypes for a case with
 * that raw number. Encoding writes the raw number. The label and id switches must cover every case
 * in the array.
 */
#include "backend/JiraRequestType.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

std::optional<JiraRequestType> makeJiraRequestType(std::int64_t raw) noexcept {
    for (const auto value : kAllJiraRequestTypes) {
        // The int raw value is widened to 64 bits before comparing. A large input such as
        // 4294967296 therefore cannot wrap onto technicalSupport.
        if (rawValue(value) == raw) {
            return value;
        }
    }
    return std::nullopt;
}

std::string_view title(JiraRequestType value) noexcept {
    switch (value) {
    case JiraRequestType::technicalSupport:
        return "Technical Support";
    case JiraRequestType::otherQuestions:
        return "Other questions";
    case JiraRequestType::reportBug:
        return "Report bug";
    case JiraRequestType::suggestNewFeature:
        return "Suggest new feature";
    case JiraRequestType::suggestImprovement:
        return "Suggest improvement";
    }
    // Only a value outside the five cases reaches this line, and it gets an empty label.
    return "";
}

// The ids do not follow the raw numbers. For example, reportBug is raw 2 but tracker id "6", and
// suggestImprovement is raw 4 but "8".
std::string_view requestTypeId(JiraRequestType value) noexcept {
    switch (value) {
    case JiraRequestType::technicalSupport:
        return "1";
    case JiraRequestType::otherQuestions:
        return "4";
    case JiraRequestType::reportBug:
        return "6";
    case JiraRequestType::suggestNewFeature:
        return "7";
    case JiraRequestType::suggestImprovement:
        return "8";
    }
    // A value outside the cases gets an empty id.
    return "";
}

JiraRequestType JsonCoding<JiraRequestType>::decode(const nlohmann::json& value, const CodingPath& path) {
    const std::int64_t raw = JsonCoding<std::int64_t>::decode(value, path);
    const auto found = makeJiraRequestType(raw);
    if (!found) {
        // Unlike the text enumerations, this message includes the rejected number, for example
        // "... invalid Int value 9".
        throw DecodingError(DecodingError::Kind::dataCorrupted, path,
                            "Cannot initialize JiraRequestType from invalid Int value " +
                                std::to_string(raw));
    }
    return *found;
}

nlohmann::json JsonCoding<JiraRequestType>::encode(JiraRequestType value) {
    // The case is written as a JSON number, not as its label or tracker id.
    return rawValue(value);
}

} // namespace TVKAPI
