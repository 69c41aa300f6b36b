#pragma once

#include "app/Views/Player/TrackMenuModel.hpp"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class PlayerViewModel;

// One of the overlay's two track menus: its items follow the tracks of the player's latest
// snapshot (so the check mark moves with the next report), and picking one makes the player switch
// to that index (an index the player no longer lists switches the kind off). The symbol grows while
// the pointer hovers it. Main thread only.
class PlayerTrackMenu : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerViewModel* player READ player WRITE setPlayer NOTIFY playerChanged REQUIRED)
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(TrackMenuModel* items READ items CONSTANT)
    Q_PROPERTY(QString symbol READ symbol NOTIFY kindChanged)
    Q_PROPERTY(double iconScale READ iconScale NOTIFY iconScaleChanged)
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
    double iconScale() const noexcept { return m_iconScale; }

    // The action of the item with that track index.
    Q_INVOKABLE void select(int trackIndex);
    // 1.5 while the pointer hovers the symbol, 1.0 once it leaves.
    Q_INVOKABLE void handleHover(bool hovering);

signals:
    void playerChanged();
    void kindChanged();
    void iconScaleChanged();

private:
    void refresh();

    QPointer<PlayerViewModel> m_player;
    Kind m_kind = Kind::Subtitles;
    TrackMenuModel* m_items;
    double m_iconScale = 1.0;
};
