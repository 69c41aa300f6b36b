#pragma once

#include "backend/Cast.hpp"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>

// A performer of a film or series: the role played is `character`.
// Identified by the backend's person id, but equal only when all four fields are: a person listed
// twice with different roles gives two rows. Texts compare by canonical equivalence.
struct Cast {
    std::int64_t id = 0;
    QString name;
    QString character;
    std::optional<QString> imageUrl;

    static Cast fromDto(const TVKAPI::Cast& dto);

    friend bool operator==(const Cast& left, const Cast& right);
};

std::size_t qHash(const Cast& value, std::size_t seed = 0);

void to_json(nlohmann::json& json, const Cast& value);
// Throws MovieInfoJson::DecodingError.
void from_json(const nlohmann::json& json, Cast& value);

template <>
struct std::hash<Cast> {
    std::size_t operator()(const Cast& value) const { return qHash(value); }
};
