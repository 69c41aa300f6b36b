/*
 * Exposes the root view's tabs to QML as a list of maps, in allCases order, each holding the tab's
 * raw value, title and symbol.
 */
#include "app/Views/HomeViewModel.hpp"

#include "app/Views/HomeItem.hpp"

#include <QVariantMap>

HomeViewModel::HomeViewModel(QObject* parent)
    : QObject(parent) {}

QVariantList HomeViewModel::tabs() const {
    QVariantList tabs;
    for (const auto item : HomeItems::allCases) {
        tabs.append(QVariantMap{{QStringLiteral("item"), int(item)},
                                {QStringLiteral("title"), HomeItems::title(item)},
                                {QStringLiteral("symbol"), HomeItems::symbol(item)}});
    }
    return tabs;
}
