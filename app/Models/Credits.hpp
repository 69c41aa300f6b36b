#pragma once

#include "app/Models/Cast.hpp"
#include "app/Models/Crew.hpp"
#include "backend/Credits.hpp"

#include <QList>
#include <QUuid>
#include <nlohmann/json_fwd.hpp>

// The people of a film or series, in the backend's order. Identified by `id`, which each conversion
// makes anew (the backend's credits have no id).
struct Credits {
    using Dto = TVKAPI::Credits;

    QUuid id;
    QList<Cast> cast;
    QList<Crew> crew;

    static Credits fromDto(const Dto& dto);
};

void to_json(nlohmann::json& json, const Credits& credits);
// Throws MovieInfoJson::DecodingError.
void from_json(const nlohmann::json& json, Credits& credits);
