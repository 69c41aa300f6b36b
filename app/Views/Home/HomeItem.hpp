#pragma once

#include <QString>
#include <array>
#include <optional>

// The tabs of the root view, in their order.
enum class HomeItem { playlists = 0, favourites = 1, recents = 2, search = 3 };

namespace HomeItems {

inline constexpr std::array<HomeItem, 4> allCases{HomeItem::playlists, HomeItem::favourites,
                                                  HomeItem::recents, HomeItem::search};

// The tab's title, which is also its text description; shown as it stands (not translated).
QString title(HomeItem item);
// The symbol of the tab's label.
QString symbol(HomeItem item);
// 0 to 3; any other value gives none.
std::optional<HomeItem> fromRawValue(int rawValue);

} // namespace HomeItems
