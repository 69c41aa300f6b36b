/*
 * Holds one season answer in which only overview may be absent. Equality is member-wise, so two
 * seasons are equal only when their episode lists match element by element.
 */
#pragma once

#include "backend/JsonCodingFwd.hpp"
#include "backend/TvShowEpisodeInfo.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TVKAPI {

// The answer of the season request.
struct TvShowSeasonInfo {
    std::int64_t id{};
    std::string name;
    std::optional<std::string> overview;
    std::int64_t seasonNumber{};
    std::string posterUrl;
    std::vector<TvShowEpisodeInfo> episodes;

    static TvShowSeasonInfo decode(const JsonObjectReader& reader);
    void encode(JsonObjectWriter& writer) const;

    bool operator==(const TvShowSeasonInfo&) const = default;
};

} // namespace TVKAPI
