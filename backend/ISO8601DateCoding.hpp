#pragma once

#include "backend/Date.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace TVKAPI {

// The one date form of the backend's JSON: "2024-03-01T18:30:00Z" (UTC, whole seconds, "Z").
class ISO8601DateCoding {
public:
    static std::string format(Date date);
    // Exactly that form: fractional seconds, another zone, a missing zone or an impossible date
    // give no value.
    static std::optional<Date> parse(std::string_view text);
};

} // namespace TVKAPI
