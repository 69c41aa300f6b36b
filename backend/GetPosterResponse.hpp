#pragma once

#include "backend/JsonCodingFwd.hpp"

#include <string>

namespace TVKAPI {

// The answer of the film and series poster requests.
struct GetPosterResponse {
    std::string posterUrl;

    static GetPosterResponse decode(const JsonObjectReader& reader);
    void encode(JsonObjectWriter& writer) const;

    bool operator==(const GetPosterResponse&) const = default;
};

} // namespace TVKAPI
