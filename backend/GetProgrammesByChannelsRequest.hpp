#pragma once

#include "backend/Date.hpp"
#include "backend/JsonCodingFwd.hpp"

#include <optional>
#include <string>
#include <vector>

namespace TVKAPI {

// The guide of many channels by indexable name, in the caller's order.
struct GetProgrammesByChannelsRequest {
    std::vector<std::string> channels;
    Date startDate;
    std::optional<Date> endDate;

    static GetProgrammesByChannelsRequest decode(const JsonObjectReader& reader);
    void encode(JsonObjectWriter& writer) const;

    bool operator==(const GetProgrammesByChannelsRequest&) const = default;
};

} // namespace TVKAPI
