#pragma once

#include "app/Views/Channels/ChannelListRows.hpp"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <vector>

// The rows of the channel list as a list model of plain rows. A new set of rows is applied as the
// smallest change per section (common head and tail kept, the middle changed, inserted or removed),
// so that a patched channel or a new column count keeps the delegates and the scroll position.
// Main thread only.
class ChannelListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the channel list's view-model")
public:
    enum Role {
        // The section's header title ("Live", "Movies", "Tv Series"), the list's section key.
        SectionTitleRole = Qt::UserRole + 1,
        // The row's channel type (its integer).
        ChannelTypeRole,
        // The type's case name: "live" for a live row, "vod" or "tvSerie" for a row of posters.
        KindRole,
        // The row's first channel (a Channel value).
        ChannelRole,
        // Every channel of the row (a list of Channel values).
        ChannelsRole,
        // The first channel's id, as text.
        ChannelIdRole,
    };

    explicit ChannelListModel(QObject* parent = nullptr);

    void setRows(std::vector<ChannelListRow> rows);
    const std::vector<ChannelListRow>& rows() const noexcept { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    // Brings the rows of one type, starting at `position`, to `wanted`; gives how many rows it has now.
    std::size_t applySection(std::size_t position, TVKDB::ChannelType type,
                             std::vector<ChannelListRow> wanted);

    std::vector<ChannelListRow> m_rows;
};
