/*
 * Holds one episode of a season answer as seven fields that mirror its JSON keys.
 */
#pragma once

#include "backend/JsonCodingFwd.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace TVKAPI {

// One episode of a season answer.
struct TvShowEpisodeInfo {
    // Numeric fields are value-initialised to zero, so a default-built record compares
    // predictably.
    std::int64_t id{};
    std::string name;
    std::optional<std::string> overview;
    std::int64_t episodeNumber{};
    std::string stillUrl;
    double voteAverage{};
    std::int64_t voteCount{};

    static TvShowEpisodeInfo decode(const JsonObjectReader& reader);
    void encode(JsonObjectWriter& writer) const;

    // The defaulted comparison compares all seven fields, voteAverage by exact double equality.
    bool operator==(const TvShowEpisodeInfo&) const = default;
};

} // namespace TVKAPI
