/*
 * Builds the app's credits from the backend's record and converts them to and from the stored JSON
 * form; each cast and crew element goes through its own type's conversion, and list order is kept
 * both ways.
 */
#include "app/Models/Credits.hpp"

#include "app/Models/MovieInfoJson.hpp"

#include <nlohmann/json.hpp>

Credits Credits::fromDto(const Dto& dto) {
    Credits credits;
    // A fresh id on every call, so converting the same backend record twice gives credits that
    // differ by id.
    credits.id = QUuid::createUuid();
    credits.cast.reserve(static_cast<qsizetype>(dto.cast.size()));
    for (const auto& cast : dto.cast) {
        credits.cast.append(Cast::fromDto(cast));
    }
    credits.crew.reserve(static_cast<qsizetype>(dto.crew.size()));
    for (const auto& crew : dto.crew) {
        credits.crew.append(Crew::fromDto(crew));
    }
    return credits;
}

void to_json(nlohmann::json& json, const Credits& credits) {
    json = nlohmann::json::object();
    json["id"] = MovieInfoJson::uuidText(credits.id);
    json["cast"] = nlohmann::json::array();
    for (const auto& cast : credits.cast) {
        json["cast"].push_back(cast);
    }
    json["crew"] = nlohmann::json::array();
    for (const auto& crew : credits.crew) {
        json["crew"].push_back(crew);
    }
}

void from_json(const nlohmann::json& json, Credits& credits) {
    using namespace MovieInfoJson;
    const auto& value = object(json, "Credits");
    // Reads into a local and assigns only at the end, so a DecodingError from any member or
    // element leaves the caller's credits unchanged.
    Credits read;
    read.id = readUuid(value, "id");
    for (const auto& cast : readArray(value, "cast")) {
        read.cast.append(cast.get<Cast>());
    }
    for (const auto& crew : readArray(value, "crew")) {
        read.crew.append(crew.get<Crew>());
    }
    credits = std::move(read);
}
