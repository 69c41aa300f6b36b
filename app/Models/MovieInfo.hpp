#pragma once

#include "backend/MovieInfo.hpp"

#include <QString>
#include <QStringList>
#include <QUuid>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>

// A film's information as the app shows and caches it. Identified by `id`, which each conversion
// makes anew; the backend's id is `identifier`.
struct MovieInfo {
    using Dto = TVKAPI::MovieInfo;

    QUuid id;
    std::int64_t identifier = 0;
    double popularity = 0;
    // Always present after a conversion; absent only in a stored form without it.
    std::optional<std::int64_t> runtime;
    double voteAverage = 0;
    std::int64_t voteCount = 0;
    QString title;
    std::optional<QString> imdbId;
    QString originalTitle;
    std::optional<QString> overview;
    std::optional<QString> status;
    QStringList genres;
    QStringList images;
    QStringList videos;
    QStringList backdrops;

    // Never fails: absent lists become empty, a missing original title is the title.
    static MovieInfo fromDto(const Dto& dto);
};

void to_json(nlohmann::json& json, const MovieInfo& info);
// Throws MovieInfoJson::DecodingError.
void from_json(const nlohmann::json& json, MovieInfo& info);
