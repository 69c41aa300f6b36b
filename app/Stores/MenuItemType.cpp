/*
 * Maps the settings row type to and from its stored number, and to its lowercase name.
 */
#include "app/Stores/MenuItemType.hpp"

namespace MenuItemTypes {

std::optional<MenuItemType> fromRaw(std::int64_t raw) noexcept {
    // Linear search over the four cases; a number such as 7 or -1 matches none and yields nullopt.
    for (const auto type : allCases) {
        if (static_cast<std::int64_t>(type) == raw) {
            return type;
        }
    }
    return std::nullopt;
}

QString name(MenuItemType type) {
    switch (type) {
    case MenuItemType::help:
        return QStringLiteral("help");
    case MenuItemType::privacy:
        return QStringLiteral("privacy");
    case MenuItemType::terms:
        return QStringLiteral("terms");
    case MenuItemType::onboarding:
        return QStringLiteral("onboarding");
    }
    return {};
}

} // namespace MenuItemTypes
