#pragma once

#include "backend/TvShowEpisodeInfo.hpp"

#include <QString>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>

// One episode of a season, identified by the backend's episode id.
struct TvShowEpisodeInfo {
    std::int64_t id = 0;
    QString name;
    std::optional<QString> overview;
    std::int64_t episodeNumber = 0;
    QString stillUrl;
    double voteAverage = 0;
    std::int64_t voteCount = 0;

    static TvShowEpisodeInfo fromDto(const TVKAPI::TvShowEpisodeInfo& dto);
};

void to_json(nlohmann::json& json, const TvShowEpisodeInfo& episode);
// Throws MovieInfoJson::DecodingError.
void from_json(const nlohmann::json& json, TvShowEpisodeInfo& episode);
