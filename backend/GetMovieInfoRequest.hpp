#pragma once

#include "backend/JsonCodingFwd.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace TVKAPI {

// The body of the film and series information and poster requests.
struct GetMovieInfoRequest {
    std::optional<std::string> name;
    std::optional<std::string> language;
    std::optional<std::int64_t> year;
    std::optional<std::string> season;
    std::optional<std::string> episode;

    static GetMovieInfoRequest decode(const JsonObjectReader& reader);
    void encode(JsonObjectWriter& writer) const;

    bool operator==(const GetMovieInfoRequest&) const = default;
};

} // namespace TVKAPI
