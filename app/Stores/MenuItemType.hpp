#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// What a settings row opens; stored as its number.
enum class MenuItemType : int {
    help = 0,
    privacy = 1,
    terms = 2,
    onboarding = 3,
};

namespace MenuItemTypes {

inline constexpr std::array<MenuItemType, 4> allCases{MenuItemType::help, MenuItemType::privacy,
                                                      MenuItemType::terms, MenuItemType::onboarding};

// The case of `raw`; none outside 0 to 3.
std::optional<MenuItemType> fromRaw(std::int64_t raw) noexcept;
// The case's name: "help", "privacy", "terms", "onboarding".
QString name(MenuItemType type);

} // namespace MenuItemTypes
