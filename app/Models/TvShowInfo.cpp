/*
 * Builds a series' information from the backend's entry and writes it to and reads it from JSON.
 * fromDto gives each call a fresh id and keeps the backend's id as identifier. The JSON keys are
 * the field names, and lists are written as arrays of strings. from_json fills a separate value
 * and moves it into the target only once every key has been read, so a throw leaves the target as
 * it was.
 */
#include "app/Models/TvShowInfo.hpp"

#include "app/Models/MovieInfoConversion.hpp"
#include "app/Models/MovieInfoJson.hpp"

#include <nlohmann/json.hpp>

TvShowInfo TvShowInfo::fromDto(const Dto& dto) {
    using namespace MovieInfoConversion;
    TvShowInfo info;
    // Random on each call; nothing ties it to the backend's id, which is kept in identifier.
    info.id = QUuid::createUuid();
    info.identifier = dto.id;
    // Lists go through MovieInfoConversion::list, and text that may be missing goes through its
    // text.
    info.originCountries = list(dto.originCountries);
    info.title = QString::fromStdString(dto.name);
    info.originalTitle = QString::fromStdString(dto.originalName);
    info.overview = text(dto.overview);
    info.popularity = dto.popularity.value_or(0.0);
    info.numberOfSeasons = dto.numberOfSeasons;
    info.status = text(dto.status);
    info.genres = list(dto.genres);
    info.voteAverage = dto.voteAverage;
    info.voteCount = dto.voteCount;
    info.images = list(dto.imageUrls);
    info.videos = list(dto.videoUrls);
    info.backdrops = list(dto.backdropUrls);
    // An absent first air date stays absent; a present one is read as seconds since the Unix
    // epoch, in UTC.
    if (dto.firstAirDate) {
        info.firstAirDate =
            QDateTime::fromSecsSinceEpoch(dto.firstAirDate->time_since_epoch().count(), Qt::UTC);
    }
    info.originalLanguage = text(dto.originalLanguage);
    return info;
}

void to_json(nlohmann::json& json, const TvShowInfo& info) {
    using namespace MovieInfoJson;
    json = nlohmann::json::object();
    // The id is written as text, which readUuid reads back.
    json["id"] = uuidText(info.id);
    json["identifier"] = info.identifier;
    json["originCountries"] = stringList(info.originCountries);
    json["title"] = info.title.toStdString();
    json["originalTitle"] = info.originalTitle.toStdString();
    writeOptional(json, "overview", info.overview);
    json["popularity"] = info.popularity;
    json["numberOfSeasons"] = info.numberOfSeasons;
    // Optional values go through writeOptional, and their counterparts are read with the optional
    // readers below.
    writeOptional(json, "status", info.status);
    json["genres"] = stringList(info.genres);
    json["voteAverage"] = info.voteAverage;
    json["voteCount"] = info.voteCount;
    json["images"] = stringList(info.images);
    json["videos"] = stringList(info.videos);
    json["backdrops"] = stringList(info.backdrops);
    // The date is written in the form that readOptionalReferenceDate reads back.
    writeOptional(json, "firstAirDate", info.firstAirDate);
    writeOptional(json, "originalLanguage", info.originalLanguage);
}

void from_json(const nlohmann::json& json, TvShowInfo& info) {
    using namespace MovieInfoJson;
    // Throws unless the value is an object, with the type name given for the error.
    const auto& value = object(json, "TvShowInfo");
    TvShowInfo read;
    read.id = readUuid(value, "id");
    read.identifier = readInteger(value, "identifier");
    read.originCountries = readStringList(value, "originCountries");
    read.title = readString(value, "title");
    read.originalTitle = readString(value, "originalTitle");
    read.overview = readOptionalString(value, "overview");
    read.popularity = readDouble(value, "popularity");
    read.numberOfSeasons = readInteger(value, "numberOfSeasons");
    read.status = readOptionalString(value, "status");
    read.genres = readStringList(value, "genres");
    read.voteAverage = readDouble(value, "voteAverage");
    read.voteCount = readInteger(value, "voteCount");
    read.images = readStringList(value, "images");
    read.videos = readStringList(value, "videos");
    read.backdrops = readStringList(value, "backdrops");
    read.firstAirDate = readOptionalReferenceDate(value, "firstAirDate");
    read.originalLanguage = readOptionalString(value, "originalLanguage");
    // Every read above has succeeded by now, so info changes only here.
    info = std::move(read);
}
