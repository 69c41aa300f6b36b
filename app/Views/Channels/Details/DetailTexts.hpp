#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The display strings of the film and series screens, in upper case where the screens show them so.
class DetailTexts {
public:
    // "GENRES: A, B"; empty for no genres.
    static QString genres(const QStringList& genres);
    // "VOTE: 7.0/10".
    static QString vote(double voteAverage);
    // "RUNTIME: 120 MIN"; empty for none.
    static QString runtime(const std::optional<std::int64_t>& minutes);
    // "3 SEASONS 🇩🇪": the number agrees with its word; the flag of the first country, if any.
    static QString seasons(std::int64_t numberOfSeasons, const QStringList& originCountries);
    // The season menu's label, "SEASON 2".
    static QString seasonLabel(std::int64_t season);
    // A season menu option, "SEASON 2 (10 EPISODES)".
    static QString seasonOption(std::int64_t season, std::int64_t episodes);
    // "3. Name" for an episode with its information.
    static QString episodeTitle(std::int64_t number, const QString& name);
    // "Episode 3" for an episode without; 0 when the channel has no number.
    static QString episodeFallback(const std::optional<std::int64_t>& number);
};
