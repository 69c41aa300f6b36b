#pragma once

#include "app/Views/Channels/ChannelListRows.hpp"
#include "app/Views/Channels/Live/LiveProgrammeMemory.hpp"

#include <QAbstractListModel>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <vector>

// The rows of the channel list as a list model of plain rows. A new set of rows is applied as a small
// change per section, so that a patched channel or a new column count keeps the delegates and the
// scroll position. A live row is its channel: another channel at its place is announced as a removal
// and an insertion, never as a change of the row, so a delegate never keeps what it loaded for the
// channel before. A row of posters is a place in the grid and changes in place. Main thread only.
class ChannelListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the channel list's view-model")
    // What the live rows loaded, kept for the channels listed.
    Q_PROPERTY(LiveProgrammeMemory* programmeMemory READ programmeMemory CONSTANT)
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
    LiveProgrammeMemory* programmeMemory() { return &m_programmeMemory; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The current cell that a step (a ListKey::Action) leads to from that cell ({row, column}),
    // `pageRows` being the rows of a page.
    Q_INVOKABLE QVariantMap moveCell(int row, int column, int step, int pageRows) const;

private:
    using Wanted = std::vector<ChannelListRow>::iterator;

    // How many rows of that type start at `position`.
    std::size_t heldRows(std::size_t position, TVKDB::ChannelType type) const;
    // Brings the rows of one type, starting at `position`, to `wanted`; gives how many rows it has now.
    std::size_t applySection(std::size_t position, TVKDB::ChannelType type,
                             std::vector<ChannelListRow> wanted);
    // The same for the live rows, matched by channel.
    std::size_t applyLiveSection(std::size_t position, std::vector<ChannelListRow> wanted);
    // The rows from `position` become the `count` wanted ones; those that differ are announced.
    void updateInPlace(std::size_t position, Wanted wanted, std::size_t count);
    void insert(std::size_t position, Wanted first, Wanted end);
    void remove(std::size_t position, std::size_t count);

    std::vector<ChannelListRow> m_rows;
    LiveProgrammeMemory m_programmeMemory;
};
