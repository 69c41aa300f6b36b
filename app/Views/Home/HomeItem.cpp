/*
 * Maps each home tab to its display title and symbol name. A raw integer is turned back into a tab
 * by indexing allCases, whose order matches the enum's values.
 */
#include "app/Views/Home/HomeItem.hpp"

namespace HomeItems {

QString title(HomeItem item) {
    switch (item) {
    case HomeItem::playlists:
        return QStringLiteral("Playlists");
    case HomeItem::favourites:
        return QStringLiteral("Favourites");
    case HomeItem::recents:
        return QStringLiteral("Recents");
    case HomeItem::search:
        return QStringLiteral("Search");
    }
    // This is reached only for a value outside the enum's cases, which gets an empty string.
    return {};
}

QString symbol(HomeItem item) {
    switch (item) {
    case HomeItem::playlists:
        return QStringLiteral("list.bullet");
    case HomeItem::favourites:
        return QStringLiteral("star.fill");
    case HomeItem::recents:
        return QStringLiteral("clock.fill");
    case HomeItem::search:
        return QStringLiteral("magnifyingglass");
    }
    return {};
}

std::optional<HomeItem> fromRawValue(int rawValue) {
    if (rawValue < 0 || rawValue >= int(allCases.size())) {
        return std::nullopt;
    }
    return allCases[std::size_t(rawValue)];
}

} // namespace HomeItems
