#pragma once

#include "app/Stores/MenuItemType.hpp"

#include <QString>
#include <QUuid>
#include <optional>

// One settings row. Equal over all fields, so two rows made apart never compare equal (fresh ids).
struct MenuItem {
    QUuid id;
    QString title;
    QString caption;
    // A system symbol name.
    QString icon;
    MenuItemType type = MenuItemType::help;
    // A web address; a row with one opens that page.
    std::optional<QString> link;

    bool operator==(const MenuItem&) const = default;
};
