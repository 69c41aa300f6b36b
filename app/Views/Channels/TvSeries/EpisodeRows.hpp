#pragma once

#include "app/Models/Channel.hpp"
#include "app/Models/TvShowSeasonInfo.hpp"

#include <QVariantList>
#include <optional>
#include <vector>

// The rows of a season's episode list: each episode channel with the season information's episode
// of the same episode number, as {channel, title, overview, stillUrl, hasInfo}. A channel whose
// number the information lacks reads "Episode N".
class EpisodeRows {
public:
    static QVariantList of(const std::vector<Channel>& episodes,
                           const std::optional<TvShowSeasonInfo>& season);
    // The season information's episode of that number; the first one when it is listed twice.
    static const TvShowEpisodeInfo* match(const std::optional<std::int64_t>& episodeNumber,
                                          const std::optional<TvShowSeasonInfo>& season);
};
