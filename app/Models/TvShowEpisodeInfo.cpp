/*
 * Builds an episode from the backend's entry and writes it to and reads it from JSON. The JSON
 * keys are the field names; the overview is read as optional and every other key as required.
 * from_json assigns the episode only after all reads have succeeded, so a throw leaves the target
 * as it was.
 */
#include "app/Models/TvShowEpisodeInfo.hpp"

#include "app/Models/MovieInfoConversion.hpp"
#include "app/Models/MovieInfoJson.hpp"

#include <nlohmann/json.hpp>

TvShowEpisodeInfo TvShowEpisodeInfo::fromDto(const TVKAPI::TvShowEpisodeInfo& dto) {
    // Aggregate initialisation fills the fields in declaration order, so adding or moving a field
    // means changing this list and the one in from_json.
    return TvShowEpisodeInfo{dto.id,
                             QString::fromStdString(dto.name),
                             MovieInfoConversion::text(dto.overview),
                             dto.episodeNumber,
                             QString::fromStdString(dto.stillUrl),
                             dto.voteAverage,
                             dto.voteCount};
}

void to_json(nlohmann::json& json, const TvShowEpisodeInfo& episode) {
    using namespace MovieInfoJson;
    json = nlohmann::json::object();
    json["id"] = episode.id;
    json["name"] = episode.name.toStdString();
    writeOptional(json, "overview", episode.overview);
    json["episodeNumber"] = episode.episodeNumber;
    json["stillUrl"] = episode.stillUrl.toStdString();
    json["voteAverage"] = episode.voteAverage;
    json["voteCount"] = episode.voteCount;
}

void from_json(const nlohmann::json& json, TvShowEpisodeInfo& episode) {
    using namespace MovieInfoJson;
    // Throws unless the value is an object, with the type name given for the error.
    const auto& value = object(json, "TvShowEpisodeInfo");
    // The temporary is complete before it is assigned, so any failed read leaves episode
    // untouched.
    episode = TvShowEpisodeInfo{readInteger(value, "id"),
                                readString(value, "name"),
                                readOptionalString(value, "overview"),
                                readInteger(value, "episodeNumber"),
                                readString(value, "stillUrl"),
                                readDouble(value, "voteAverage"),
                                readInteger(value, "voteCount")};
}
