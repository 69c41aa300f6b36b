/*
 * Collects the share-code form's fields and emits them once as a new Playlist.
 */
#include "app/Views/Playlists/AddPlaylistByCodeViewModel.hpp"

#include <QUuid>

AddPlaylistByCodeViewModel::AddPlaylistByCodeViewModel(QObject* parent)
    : QObject(parent) {}

Playlist AddPlaylistByCodeViewModel::makePlaylist() const {
    Playlist playlist;
    // Two separate UUIDs are made: one for the id and another for the address path.
    playlist.id = QUuid::createUuid();
    playlist.name = m_name;
    playlist.m3uUrl = QString::fromLatin1(DefaultImportedPlaylistUrl) + u'/' +
                      QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    playlist.ticketId = m_code;
    playlist.password = m_password;
    playlist.state = TVKDB::PlaylistProcesingState::retrieving;
    return playlist;
}

void AddPlaylistByCodeViewModel::done() {
    // The flag is never reset, so each model emits completed at most once.
    if (m_handedOver) {
        return;
    }
    m_handedOver = true;
    emit completed(QVariant::fromValue(makePlaylist()));
}
