/*
 * Turns the backend's film record into the app's model and writes it to and reads it from the
 * cache's JSON form. Keys match the field names one for one; optional fields are left out of the
 * JSON when absent, and every non-optional field is required on reading, so a stored object
 * lacking one fails with DecodingError.
 */
#include "app/Models/MovieInfo.hpp"

#include "app/Models/MovieInfoConversion.hpp"
#include "app/Models/MovieInfoJson.hpp"

#include <nlohmann/json.hpp>

MovieInfo MovieInfo::fromDto(const Dto& dto) {
    using namespace MovieInfoConversion;
    MovieInfo info;
    // A new id per conversion, separate from the backend's id kept in identifier.
    info.id = QUuid::createUuid();
    info.identifier = dto.id;
    info.popularity = dto.popularity;
    info.runtime = dto.runtime;
    info.voteAverage = dto.voteAverage;
    info.voteCount = dto.voteCount;
    info.title = QString::fromStdString(dto.title);
    info.imdbId = text(dto.imdbId);
    // A backend record without an original title gets the title, so originalTitle is never absent
    // in the model or its JSON.
    info.originalTitle = dto.originalTitle ? QString::fromStdString(*dto.originalTitle) : info.title;
    info.overview = text(dto.overview);
    info.status = text(dto.status);
    info.genres = list(dto.genres);
    info.images = list(dto.imageUrls);
    info.videos = list(dto.videoUrls);
    info.backdrops = list(dto.backdropUrls);
    return info;
}

void to_json(nlohmann::json& json, const MovieInfo& info) {
    using namespace MovieInfoJson;
    json = nlohmann::json::object();
    json["id"] = uuidText(info.id);
    json["identifier"] = info.identifier;
    json["popularity"] = info.popularity;
    // Written only when present, matching the reader, which takes a missing or null runtime as
    // absent.
    writeOptional(json, "runtime", info.runtime);
    json["voteAverage"] = info.voteAverage;
    json["voteCount"] = info.voteCount;
    json["title"] = info.title.toStdString();
    writeOptional(json, "imdbId", info.imdbId);
    json["originalTitle"] = info.originalTitle.toStdString();
    writeOptional(json, "overview", info.overview);
    writeOptional(json, "status", info.status);
    json["genres"] = stringList(info.genres);
    json["images"] = stringList(info.images);
    json["videos"] = stringList(info.videos);
    json["backdrops"] = stringList(info.backdrops);
}

void from_json(const nlohmann::json& json, MovieInfo& info) {
    using namespace MovieInfoJson;
    const auto& value = object(json, "MovieInfo");
    // Built in a local and moved in at the end: a failure on any member leaves the target
    // untouched.
    MovieInfo read;
    read.id = readUuid(value, "id");
    read.identifier = readInteger(value, "identifier");
    read.popularity = readDouble(value, "popularity");
    read.runtime = readOptionalInteger(value, "runtime");
    read.voteAverage = readDouble(value, "voteAverage");
    read.voteCount = readInteger(value, "voteCount");
    read.title = readString(value, "title");
    read.imdbId = readOptionalString(value, "imdbId");
    read.originalTitle = readString(value, "originalTitle");
    read.overview = readOptionalString(value, "overview");
    read.status = readOptionalString(value, "status");
    read.genres = readStringList(value, "genres");
    read.images = readStringList(value, "images");
    read.videos = readStringList(value, "videos");
    read.backdrops = readStringList(value, "backdrops");
    info = std::move(read);
}
