/*
 * Holds a performer with a numeric id, a name, a character and an optional picture address.
 * Equality compares all four fields.
 */
#pragma once

#include "backend/JsonCodingFwd.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace TVKAPI {

// A performer of a credits answer.
struct Cast {
    std::int64_t id{};
    std::string name;
    std::string character;
    std::optional<std::string> imageUrl;

    static Cast decode(const JsonObjectReader& reader);
    void encode(JsonObjectWriter& writer) const;

    bool operator==(const Cast&) const = default;
};

} // namespace TVKAPI
