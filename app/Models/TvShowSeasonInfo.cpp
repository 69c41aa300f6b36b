/*
 * Builds a season with its episodes from the backend's entry and writes and reads it as JSON,
 * leaving each episode to TvShowEpisodeInfo's own conversions. Episodes are appended in the order
 * they arrive, both from the backend and from JSON.
 */
#include "app/Models/TvShowSeasonInfo.hpp"

#include "app/Models/MovieInfoConversion.hpp"
#include "app/Models/MovieInfoJson.hpp"

#include <nlohmann/json.hpp>

TvShowSeasonInfo TvShowSeasonInfo::fromDto(const Dto& dto) {
    TvShowSeasonInfo season;
    season.id = dto.id;
    season.name = QString::fromStdString(dto.name);
    season.overview = MovieInfoConversion::text(dto.overview);
    season.seasonNumber = dto.seasonNumber;
    season.posterUrl = QString::fromStdString(dto.posterUrl);
    // One reservation up front, so the appends below do not reallocate; the size is cast to Qt's
    // signed size type.
    season.episodes.reserve(static_cast<qsizetype>(dto.episodes.size()));
    for (const auto& episode : dto.episodes) {
        season.episodes.append(TvShowEpisodeInfo::fromDto(episode));
    }
    return season;
}

void to_json(nlohmann::json& json, const TvShowSeasonInfo& season) {
    using namespace MovieInfoJson;
    json = nlohmann::json::object();
    json["id"] = season.id;
    json["name"] = season.name.toStdString();
    writeOptional(json, "overview", season.overview);
    json["seasonNumber"] = season.seasonNumber;
    json["posterUrl"] = season.posterUrl.toStdString();
    // Starts with an empty array, so a season with no episodes writes [] instead of a null value.
    json["episodes"] = nlohmann::json::array();
    for (const auto& episode : season.episodes) {
        // Each push converts the episode through its own to_json.
        json["episodes"].push_back(episode);
    }
}

void from_json(const nlohmann::json& json, TvShowSeasonInfo& season) {
    using namespace MovieInfoJson;
    const auto& value = object(json, "TvShowSeasonInfo");
    TvShowSeasonInfo read;
    read.id = readInteger(value, "id");
    read.name = readString(value, "name");
    read.overview = readOptionalString(value, "overview");
    read.seasonNumber = readInteger(value, "seasonNumber");
    read.posterUrl = readString(value, "posterUrl");
    // readArray requires the key to be there and to hold an array.
    for (const auto& episode : readArray(value, "episodes")) {
        // get calls the episode's from_json; a failure there stops the whole season read.
        read.episodes.append(episode.get<TvShowEpisodeInfo>());
    }
    // Assigned only after every episode has been read, so a throw leaves season as it was.
    season = std::move(read);
}
