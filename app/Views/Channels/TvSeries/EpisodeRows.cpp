/*
 * Builds the rows of a season's episode list. Each episode channel is paired by episode number
 * with the season information's episode. A row takes its title, overview and still from that
 * match, or a fallback title and empty texts when there is none.
 */
#include "app/Views/Channels/TvSeries/EpisodeRows.hpp"

#include "app/Views/Channels/Details/DetailTexts.hpp"

#include <QVariantMap>

const TvShowEpisodeInfo* EpisodeRows::match(const std::optional<std::int64_t>& episodeNumber,
                                            const std::optional<TvShowSeasonInfo>& season) {
    // A channel without a number, or no season information at all, matches nothing, so the row
    // falls back to "Episode N".
    if (!episodeNumber || !season) {
        return nullptr;
    }
    // A linear scan in listed order, so the first entry with the number wins when numbers repeat.
    for (const auto& episode : season->episodes) {
        if (episode.episodeNumber == *episodeNumber) {
            return &episode;
        }
    }
    return nullptr;
}

QVariantList EpisodeRows::of(const std::vector<Channel>& episodes,
                             const std::optional<TvShowSeasonInfo>& season) {
    QVariantList rows;
    for (const auto& channel : episodes) {
        const auto* info = match(channel.episodeNumber, season);
        // Every row carries all five keys whether or not a match was found; hasInfo lets the view
        // tell the fallback rows apart.
        QVariantMap row{{QStringLiteral("channel"), QVariant::fromValue(channel)},
                        {QStringLiteral("hasInfo"), info != nullptr}};
        if (info) {
            row.insert(QStringLiteral("title"), DetailTexts::episodeTitle(info->episodeNumber, info->name));
            row.insert(QStringLiteral("overview"), info->overview.value_or(QString()));
            row.insert(QStringLiteral("stillUrl"), info->stillUrl);
        } else {
            row.insert(QStringLiteral("title"), DetailTexts::episodeFallback(channel.episodeNumber));
            row.insert(QStringLiteral("overview"), QString());
            row.insert(QStringLiteral("stillUrl"), QString());
        }
        rows.append(row);
    }
    return rows;
}
