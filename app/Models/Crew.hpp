#pragma once

#include "backend/Crew.hpp"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>

// A member of a film's or series' production staff: their function is `job`.
// Identified by the backend's person id, but equal only when all four fields are: a person listed
// twice with different roles gives two rows. Texts compare by canonical equivalence.
struct Crew {
    std::int64_t id = 0;
    QString name;
    QString job;
    std::optional<QString> imageUrl;

    static Crew fromDto(const TVKAPI::Crew& dto);

    friend bool operator==(const Crew& left, const Crew& right);
};

std::size_t qHash(const Crew& value, std::size_t seed = 0);

void to_json(nlohmann::json& json, const Crew& value);
// Throws MovieInfoJson::DecodingError.
void from_json(const nlohmann::json& json, Crew& value);

template <>
struct std::hash<Crew> {
    std::size_t operator()(const Crew& value) const { return qHash(value); }
};
