#pragma once

#include "app/Models/Section.hpp"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <vector>

// The rows of the sections list: one plain Section value each, in the order given. Rows carry the
// display strings they show (the count line, the lock action's label and symbol). Main thread only.
class SectionListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its screen's view-model")
public:
    enum Role {
        SectionIdRole = Qt::UserRole + 1,
        NameRole,
        ChannelCountTextRole,
        IsLockedRole,
        LockActionTextRole,
        LockActionSymbolRole,
        SectionRole,
    };

    explicit SectionListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<Section>& sections() const noexcept { return m_sections; }
    // Replaces every row.
    void reset(std::vector<Section> sections);
    // Gives the row of the section's id the section's lock state; false when no row has that id.
    bool patchLock(const Section& section);

private:
    std::vector<Section> m_sections;
};
