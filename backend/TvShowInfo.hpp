/*
 * Holds one series-information answer as plain data. Members that decode treats as required are
 * plain values with zero defaults, and the rest are std::optional, so an absent key stays distinct
 * from an empty text or list. Records compare member by member, which the decoding tests rely on.
 */
#pragma once

#include "backend/Date.hpp"
#include "backend/JsonCodingFwd.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TVKAPI {

// The answer of the series information request.
struct TvShowInfo {
    std::int64_t id{};
    std::optional<std::vector<std::string>> originCountries;
    std::string originalName;
    std::optional<std::string> overview;
    std::optional<double> popularity;
    std::int64_t numberOfSeasons{};
    std::optional<std::string> status;
    std::string name;
    std::optional<std::vector<std::string>> genres;
    double voteAverage{};
    std::int64_t voteCount{};
    std::optional<std::vector<std::string>> imageUrls;
    std::optional<std::vector<std::string>> videoUrls;
    std::optional<std::vector<std::string>> backdropUrls;
    std::optional<Date> firstAirDate;
    std::optional<std::string> originalLanguage;

    static TvShowInfo decode(const JsonObjectReader& reader);
    void encode(JsonObjectWriter& writer) const;

    // Defaulted, so every member takes part; an empty optional list differs from an engaged
    // optional that holds an empty vector.
    bool operator==(const TvShowInfo&) const = default;
};

} // namespace TVKAPI
