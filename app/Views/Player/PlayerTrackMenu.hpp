#pragma once

#include "app/Views/Player/TrackMenuModel.hpp"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class PlayerViewModel;

// One of the overlay's two track menus: its items follow the tracks of the player's latest
// snapshot (so the check mark moves with the next report), and picking one makes the player switch
// to that index (an index the player no longer lists switches the kind off). Main thread only.
class PlayerTrackMenu : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerViewModel* player READ player WRITE setPlayer NOTIFY playerChanged REQUIRED)
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(TrackMenuModel* items READ items CONSTANT)
    Q_PROPERTY(QString symbol READ symbol NOTIFY kindChanged)
public:
    enum class Kind { Subtitles, Audio };
    Q_ENUM(Kind)

    explicit PlayerTrackMenu(QObject* parent = nullptr);

    PlayerViewModel* player() const noexcept { return m_player; }
    void setPlayer(PlayerViewModel* player);
    Kind kind() const noexcept { return m_kind; }
    void setKind(Kind kind);
    TrackMenuModel* items() const noexcept { return m_items; }
    QString symbol() const;

    // The action of the item with that track index.
    Q_INVOKABLE void select(int trackIndex);

signals:
    void playerChanged();
    void kindChanged();

private:
    void refresh();

    QPointer<PlayerViewModel> m_player;
    Kind m_kind = Kind::Subtitles;
    TrackMenuModel* m_items;
};
