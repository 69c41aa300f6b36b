/*
 * Formats the detail screens' labels through translated templates in the "DetailTexts" context,
 * upper-casing whole results where the screens show them so; the episode title and fallback keep
 * their case.
 */
#include "app/Views/Channels/Details/DetailTexts.hpp"

#include "app/Stores/MovieInfoStore.hpp"

#include <QCoreApplication>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("DetailTexts", text);
}

} // namespace

QString DetailTexts::genres(const QStringList& genres) {
    if (genres.isEmpty()) {
        return {};
    }
    // Upper-casing after substitution also upper-cases the genres, e.g. ["Drama", "Crime"] gives
    // "GENRES: DRAMA, CRIME".
    return tr("Genres: %1").arg(genres.join(QStringLiteral(", "))).toUpper();
}

QString DetailTexts::vote(double voteAverage) {
    // Always one decimal: 7 gives "VOTE: 7.0/10".
    return tr("Vote: %1/10").arg(QString::number(voteAverage, 'f', 1)).toUpper();
}

QString DetailTexts::runtime(const std::optional<std::int64_t>& minutes) {
    if (!minutes) {
        return {};
    }
    return tr("Runtime: %1 min").arg(*minutes).toUpper();
}

QString DetailTexts::seasons(std::int64_t numberOfSeasons, const QStringList& originCountries) {
    // Only exactly 1 takes the singular; 0 and 2 both read "seasons".
    const auto word = numberOfSeasons == 1 ? tr("season") : tr("seasons");
    const auto flag =
        flagEmoji(originCountries.isEmpty() ? std::nullopt : std::optional<QString>(originCountries.first()));
    // arg(word, flag) fills %2 and %3 in one pass, so text inside the word is never substituted
    // again.
    return QStringLiteral("%1 %2 %3").arg(numberOfSeasons).arg(word, flag).toUpper();
}

QString DetailTexts::seasonLabel(std::int64_t season) {
    return tr("Season %1").arg(season).toUpper();
}

QString DetailTexts::seasonOption(std::int64_t season, std::int64_t episodes) {
    return tr("Season %1 (%2 episodes)").arg(season).arg(episodes).toUpper();
}

QString DetailTexts::episodeTitle(std::int64_t number, const QString& name) {
    return QStringLiteral("%1. %2").arg(number).arg(name);
}

QString DetailTexts::episodeFallback(const std::optional<std::int64_t>& number) {
    // A missing number shows as "Episode 0".
    return tr("Episode %1").arg(number.value_or(0));
}
