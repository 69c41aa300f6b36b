/*
 * Keeps the gallery groups as GalleryItem values, converted from QML's variant list on write and
 * back on read, together with the selected group and the page shown within it. Replacing the
 * groups or choosing another group moves the page back to the first. selectedName, selectedSymbol
 * and pages all read the selected group and give empty values while none is selected.
 */
#include "app/Views/Channels/Details/HorizontalGalleryModel.hpp"

#include <algorithm>

HorizontalGalleryModel::HorizontalGalleryModel(QObject* parent)
    : QObject(parent) {}

QVariantList HorizontalGalleryModel::items() const {
    QVariantList list;
    for (const auto& item : m_items) {
        list.append(item.toVariant());
    }
    return list;
}

void HorizontalGalleryModel::setItems(const QVariantList& items) {
    m_items.clear();
    for (const auto& item : items) {
        m_items.push_back(GalleryItem::fromVariant(item));
    }
    // The first group is selected at once; only an empty list leaves the selection at -1, which
    // every reader of the selected group checks before indexing.
    m_selected = m_items.empty() ? -1 : 0;
    m_page = 0;
    emit itemsChanged();
    emit selectionChanged();
    emit currentPageChanged();
}

void HorizontalGalleryModel::setSelectedIndex(int index) {
    // With groups present, -1 is out of range and so cannot be set: once a group is selected, the
    // selection stays on a group until setItems.
    if (index == m_selected || index < 0 || index >= static_cast<int>(m_items.size())) {
        return;
    }
    m_selected = index;
    m_page = 0;
    emit selectionChanged();
    emit currentPageChanged();
}

QString HorizontalGalleryModel::selectedName() const {
    return m_selected < 0 ? QString() : m_items[static_cast<std::size_t>(m_selected)].menuName;
}

QString HorizontalGalleryModel::selectedSymbol() const {
    return m_selected < 0 ? QString() : m_items[static_cast<std::size_t>(m_selected)].menuSystemImage;
}

QStringList HorizontalGalleryModel::pages() const {
    return m_selected < 0 ? QStringList() : m_items[static_cast<std::size_t>(m_selected)].imageURLs;
}

void HorizontalGalleryModel::setCurrentPage(int page) {
    const auto count = static_cast<int>(pages().size());
    // With five pages, page 9 becomes 4 and -2 becomes 0; without pages the page stays 0.
    const auto bounded = count == 0 ? 0 : std::clamp(page, 0, count - 1);
    if (bounded == m_page) {
        return;
    }
    m_page = bounded;
    emit currentPageChanged();
}
