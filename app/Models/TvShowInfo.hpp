#pragma once

#include "backend/TvShowInfo.hpp"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>

// A series' information as the app shows and caches it. Identified by `id`, which each conversion
// makes anew; the backend's id is `identifier`.
struct TvShowInfo {
    using Dto = TVKAPI::TvShowInfo;

    QUuid id;
    std::int64_t identifier = 0;
    // Two-letter country codes, shown as flags.
    QStringList originCountries;
    QString title;
    QString originalTitle;
    std::optional<QString> overview;
    double popularity = 0;
    std::int64_t numberOfSeasons = 0;
    std::optional<QString> status;
    QStringList genres;
    double voteAverage = 0;
    std::int64_t voteCount = 0;
    QStringList images;
    QStringList videos;
    QStringList backdrops;
    // UTC.
    std::optional<QDateTime> firstAirDate;
    std::optional<QString> originalLanguage;

    // Never fails: absent lists become empty, an absent popularity 0.
    static TvShowInfo fromDto(const Dto& dto);
};

// "firstAirDate" is stored as seconds since 2001-01-01 00:00:00 UTC.
void to_json(nlohmann::json& json, const TvShowInfo& info);
// Throws MovieInfoJson::DecodingError.
void from_json(const nlohmann::json& json, TvShowInfo& info);
