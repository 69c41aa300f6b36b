/*
 * Holds one guide programme with its JSON coding declared against forward declarations only.
 */
#pragma once

#include "backend/Date.hpp"
#include "backend/JsonCodingFwd.hpp"

#include <optional>
#include <string>

namespace TVKAPI {

// One guide programme as the backend sends it.
struct Programme {
    std::string indexableName;
    Date startDate;
    Date endDate;
    std::string title;
    // Absent when the key is missing or null in the backend's answer.
    std::optional<std::string> subtitle;
    std::optional<std::string> summary;

    static Programme decode(const JsonObjectReader& reader);
    void encode(JsonObjectWriter& writer) const;

    bool operator==(const Programme&) const = default;
};

} // namespace TVKAPI
