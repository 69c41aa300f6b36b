/*
 * Mirrors the player view model's latest snapshot into the item model. Setting the player or the
 * kind rebuilds the items at once, and each playbackInfoChanged from the player rebuilds them
 * again. Picks go back through the player's proxy as an index selection of the menu's kind.
 */
#include "app/Views/Player/PlayerTrackMenu.hpp"

#include "app/Views/Player/PlayerViewModel.hpp"
#include "platform/media/TrackSelection.hpp"

PlayerTrackMenu::PlayerTrackMenu(QObject* parent)
    : QObject(parent)
    , m_items(new TrackMenuModel(this)) {}

void PlayerTrackMenu::setPlayer(PlayerViewModel* player) {
    if (player == m_player) {
        return;
    }
    if (m_player) {
        // Drops every connection from the old player to this menu, so its reports stop rebuilding
        // the items.
        disconnect(m_player, nullptr, this, nullptr);
    }
    m_player = player;
    if (player) {
        connect(player, &PlayerViewModel::playbackInfoChanged, this, &PlayerTrackMenu::refresh);
    }
    refresh();
    emit playerChanged();
}

void PlayerTrackMenu::setKind(Kind kind) {
    if (kind == m_kind) {
        return;
    }
    m_kind = kind;
    refresh();
    emit kindChanged();
}

QString PlayerTrackMenu::symbol() const {
    return m_kind == Kind::Subtitles ? QStringLiteral("captions.bubble")
                                     : QStringLiteral("dot.radiowaves.left.and.right");
}

void PlayerTrackMenu::refresh() {
    if (!m_player || !m_player->playbackInfo()) {
        // With no player or no snapshot yet, the menu gets an empty list and -1 as the current
        // index.
        m_items->update({}, -1);
        return;
    }
    const auto& snapshot = *m_player->playbackInfo();
    const auto& tracks = m_kind == Kind::Subtitles ? snapshot.subtitleTracks : snapshot.audioTracks;
    const auto& current =
        m_kind == Kind::Subtitles ? snapshot.currentSubtitleTrack : snapshot.currentAudioTrack;
    std::vector<TrackMenuModel::Track> items;
    items.reserve(static_cast<std::size_t>(tracks.size()));
    for (const auto& track : tracks) {
        items.push_back({track.index, track.title});
    }
    // The checked item comes from the snapshot's current track, not from the last select. The
    // check mark therefore moves only with the player's next report.
    m_items->update(std::move(items), current.index);
}

void PlayerTrackMenu::select(int trackIndex) {
    if (!m_player) {
        return;
    }
    const auto selection = platform::media::TrackSelection::index(trackIndex);
    if (m_kind == Kind::Subtitles) {
        m_player->proxy()->selectSubtitleTrack(selection);
    } else {
        m_player->proxy()->selectAudioTrack(selection);
    }
}

void PlayerTrackMenu::handleHover(bool hovering) {
    const double scale = hovering ? 1.5 : 1.0;
    if (scale == m_iconScale) {
        return;
    }
    m_iconScale = scale;
    emit iconScaleChanged();
}
