/*
 * Holds the film answer, declaring its coding against forward declarations only, so including it
 * does not pull in the JSON library.
 */
#pragma once

#include "backend/JsonCodingFwd.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TVKAPI {

// The answer of the film information request.
struct MovieInfo {
    std::int64_t id{};
    // Optional members are nullopt when their key is missing or null in the answer.
    std::optional<std::string> imdbId;
    std::optional<std::string> originalTitle;
    std::optional<std::string> overview;
    double popularity{};
    std::int64_t runtime{};
    std::optional<std::string> status;
    std::string title;
    std::optional<std::vector<std::string>> genres;
    double voteAverage{};
    std::int64_t voteCount{};
    std::optional<std::vector<std::string>> imageUrls;
    std::optional<std::vector<std::string>> videoUrls;
    std::optional<std::vector<std::string>> backdropUrls;

    static MovieInfo decode(const JsonObjectReader& reader);
    void encode(JsonObjectWriter& writer) const;

    // Compares every member exactly, the doubles included.
    bool operator==(const MovieInfo&) const = default;
};

} // namespace TVKAPI
