#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <vector>

// The items of a track menu (subtitles or audio): one per listed track in the player's order, the
// one whose index is the current track's carrying the check mark. A new list replaces the items; a
// new current track only moves the mark.
class TrackMenuModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the player's overlay")
public:
    enum Role {
        TrackIndexRole = Qt::UserRole + 1,
        TitleRole,
        CheckedRole,
    };

    struct Track {
        int index = -1;
        QString title;
        friend bool operator==(const Track&, const Track&) = default;
    };

    explicit TrackMenuModel(QObject* parent = nullptr);

    void update(std::vector<Track> tracks, int currentIndex);
    const std::vector<Track>& tracks() const noexcept { return m_tracks; }
    int currentIndex() const noexcept { return m_currentIndex; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::vector<Track> m_tracks;
    int m_currentIndex = -1;
};
