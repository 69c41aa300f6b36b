#pragma once

#include "app/Models/TvShowEpisodeInfo.hpp"
#include "backend/TvShowSeasonInfo.hpp"

#include <QList>
#include <QString>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>

// One season of a series with its episodes, identified by the backend's season id. The series
// screen pairs its episode channels with `episodes` by position, so their order is the backend's.
struct TvShowSeasonInfo {
    using Dto = TVKAPI::TvShowSeasonInfo;

    std::int64_t id = 0;
    QString name;
    std::optional<QString> overview;
    std::int64_t seasonNumber = 0;
    QString posterUrl;
    QList<TvShowEpisodeInfo> episodes;

    static TvShowSeasonInfo fromDto(const Dto& dto);
};

void to_json(nlohmann::json& json, const TvShowSeasonInfo& season);
// Throws MovieInfoJson::DecodingError, also when any one episode does not read.
void from_json(const nlohmann::json& json, TvShowSeasonInfo& season);
