#pragma once

#include "backend/JsonCodingFwd.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace TVKAPI {

// The body of the season request; its identifier key is spelled "serieId".
struct GetTvShowSeasonInfoRequest {
    std::string serieId;
    std::string season;
    std::optional<std::string> language;
    std::optional<std::int64_t> year;
    std::optional<std::string> episode;

    static GetTvShowSeasonInfoRequest decode(const JsonObjectReader& reader);
    void encode(JsonObjectWriter& writer) const;

    bool operator==(const GetTvShowSeasonInfoRequest&) const = default;
};

} // namespace TVKAPI
