/*
 * Backs the add-or-edit address form. Setters store the fields and emit only on change, and
 * setPlaylist() prefills them from a stored playlist. validate() checks the address with
 * WebAddressCheck and sets the message, and done() emits makePlaylist() once. Editing the address
 * clears the message, so a stale error disappears while typing.
 */
#include "app/Views/Playlists/AddPlaylistByURLViewModel.hpp"

#include "app/Views/Playlists/WebAddressCheck.hpp"

#include <QUuid>

AddPlaylistByURLViewModel::AddPlaylistByURLViewModel(QObject* parent)
    : QObject(parent) {}

void AddPlaylistByURLViewModel::setName(const QString& name) {
    if (m_name != name) {
        m_name = name;
        emit nameChanged();
    }
}

void AddPlaylistByURLViewModel::setUrl(const QString& url) {
    if (m_url != url) {
        m_url = url;
        emit urlChanged();
        // A new address clears any earlier validation message.
        setMessage({});
    }
}

void AddPlaylistByURLViewModel::setPlaylist(std::optional<Playlist> playlist) {
    // Setting nothing clears only the edited playlist; the typed fields stay as they are.
    m_playlist = std::move(playlist);
    if (m_playlist) {
        // A playlist without an address empties the url field.
        setUrl(m_playlist->m3uUrl.value_or(QString()));
        setName(m_playlist->name);
    }
    // Emitted on every call, even when the value is the same.
    emit playlistChanged();
}

QVariant AddPlaylistByURLViewModel::playlistValue() const {
    return m_playlist ? QVariant::fromValue(*m_playlist) : QVariant();
}

void AddPlaylistByURLViewModel::setPlaylistValue(const QVariant& value) {
    // A value that cannot convert to a Playlist clears the edited playlist.
    setPlaylist(value.canConvert<Playlist>() ? std::optional<Playlist>(value.value<Playlist>())
                                             : std::nullopt);
}

bool AddPlaylistByURLViewModel::validate() {
    if (WebAddressCheck::isWebAddress(m_url)) {
        setMessage({});
        return true;
    }
    setMessage(tr("Enter an address that begins with http:// or https:// and names a server."));
    return false;
}

Playlist AddPlaylistByURLViewModel::makePlaylist() const {
    Playlist playlist;
    if (m_playlist) {
        // Editing keeps the stored id, state and other fields; only the name and address are
        // overwritten.
        playlist = *m_playlist;
    } else {
        playlist.id = QUuid::createUuid();
        playlist.state = TVKDB::PlaylistProcesingState::retrieving;
    }
    playlist.name = m_name;
    // Taken exactly as typed, whether or not validate() passed.
    playlist.m3uUrl = m_url;
    return playlist;
}

void AddPlaylistByURLViewModel::done() {
    if (m_handedOver) {
        // The flag is never reset, so completed is emitted at most once per model.
        return;
    }
    m_handedOver = true;
    emit completed(QVariant::fromValue(makePlaylist()));
}

void AddPlaylistByURLViewModel::setMessage(const QString& message) {
    if (m_message != message) {
        m_message = message;
        emit messageChanged();
    }
}
