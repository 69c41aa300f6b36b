#pragma once

#include "backend/Date.hpp"
#include "backend/JsonCodingFwd.hpp"

#include <optional>
#include <string>

namespace TVKAPI {

// The guide of one channel, from startDate (to endDate when given).
struct GetProgrammesByChannelRequest {
    std::string channel;
    Date startDate;
    std::optional<Date> endDate;

    static GetProgrammesByChannelRequest decode(const JsonObjectReader& reader);
    void encode(JsonObjectWriter& writer) const;

    bool operator==(const GetProgrammesByChannelRequest&) const = default;
};

} // namespace TVKAPI
