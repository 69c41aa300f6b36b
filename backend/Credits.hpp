#pragma once

#include "backend/Cast.hpp"
#include "backend/Crew.hpp"
#include "backend/JsonCodingFwd.hpp"

#include <string>
#include <vector>

namespace TVKAPI {

// The answer of the film and series credits requests.
struct Credits {
    std::vector<Cast> cast;
    std::vector<Crew> crew;

    static Credits decode(const JsonObjectReader& reader);
    void encode(JsonObjectWriter& writer) const;

    bool operator==(const Credits&) const = default;
};

} // namespace TVKAPI
