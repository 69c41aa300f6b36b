/*
 * Builds the QML card list for credits: each cast member becomes a card of name and character,
 * then each crew member a card of name and job.
 */
#include "app/Views/Channels/Details/CreditsItems.hpp"

#include <QVariantMap>

namespace {

QVariantMap card(const QString& firstLine, const QString& secondLine,
                 const std::optional<QString>& imageUrl) {
    // An absent portrait becomes an empty string, so every card holds all three keys.
    return {{QStringLiteral("firstLine"), firstLine},
            {QStringLiteral("secondLine"), secondLine},
            {QStringLiteral("imageUrl"), imageUrl.value_or(QString())}};
}

} // namespace

QVariantList CreditsItems::of(const Credits& credits) {
    QVariantList cards;
    for (const auto& cast : credits.cast) {
        cards.append(card(cast.name, cast.character, cast.imageUrl));
    }
    for (const auto& crew : credits.crew) {
        cards.append(card(crew.name, crew.job, crew.imageUrl));
    }
    return cards;
}
