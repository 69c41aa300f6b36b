/*
 * Maps each view type to the lower-case name QML passes and back; fromName finds a type by
 * comparing the text against each case's name in turn.
 */
#include "app/Views/Channels/ChannelsViewType.hpp"

#include <array>

namespace ChannelsViewTypes {

namespace {

// The list fromName scans, so a case left out here could never be read back from its name.
constexpr std::array allCases{ChannelsViewType::combined, ChannelsViewType::favourites,
                              ChannelsViewType::recents, ChannelsViewType::search};

} // namespace

QString name(ChannelsViewType type) {
    switch (type) {
    case ChannelsViewType::combined:
        return QStringLiteral("combined");
    case ChannelsViewType::favourites:
        return QStringLiteral("favourites");
    case ChannelsViewType::recents:
        return QStringLiteral("recents");
    case ChannelsViewType::search:
        return QStringLiteral("search");
    }
    return {};
}

std::optional<ChannelsViewType> fromName(const QString& text) {
    for (const auto type : allCases) {
        // The match is exact and case-sensitive: "Combined" yields nullopt.
        if (name(type) == text) {
            return type;
        }
    }
    return std::nullopt;
}

} // namespace ChannelsViewTypes
