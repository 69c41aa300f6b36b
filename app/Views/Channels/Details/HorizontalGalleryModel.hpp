#pragma once

#include "app/Views/Channels/Details/GalleryItem.hpp"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

// The image gallery's state: its groups, the selected one and its pages. An empty list of groups
// selects nothing and shows no pages. Main thread only.
class HorizontalGalleryModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // {imageURLs, menuName, menuSystemImage} per group, in menu order.
    Q_PROPERTY(QVariantList items READ items WRITE setItems NOTIFY itemsChanged)
    // -1 while there is no group.
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedSymbol READ selectedSymbol NOTIFY selectionChanged)
    Q_PROPERTY(QStringList pages READ pages NOTIFY selectionChanged)
    // The page on show, kept within the pages (0 without any).
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY currentPageChanged)
public:
    explicit HorizontalGalleryModel(QObject* parent = nullptr);

    QVariantList items() const;
    void setItems(const QVariantList& items);
    int selectedIndex() const noexcept { return m_selected; }
    // Choosing the selected group again changes nothing; an index out of range is ignored.
    void setSelectedIndex(int index);
    QString selectedName() const;
    QString selectedSymbol() const;
    QStringList pages() const;
    int currentPage() const noexcept { return m_page; }
    void setCurrentPage(int page);

signals:
    void itemsChanged();
    void selectionChanged();
    void currentPageChanged();

private:
    std::vector<GalleryItem> m_items;
    int m_selected = -1;
    int m_page = 0;
};
