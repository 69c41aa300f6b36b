#pragma once

#include "backend/JsonCodingFwd.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace TVKAPI {

// A member of the production staff of a credits answer.
struct Crew {
    std::int64_t id{};
    std::string name;
    std::string job;
    std::optional<std::string> imageUrl;

    static Crew decode(const JsonObjectReader& reader);
    void encode(JsonObjectWriter& writer) const;

    bool operator==(const Crew&) const = default;
};

} // namespace TVKAPI
