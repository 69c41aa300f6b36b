/*
 * Collects a panel's name, base address, user name and password from QML and turns them into a
 * playlist whose address is built by XtreamCodesAddress::build. QML calls validate() first, and
 * done() only once that returns true. done() then emits completed with a playlist from
 * makePlaylist(), at most once per form. The message property holds the validation text, which any
 * edit of the base address clears.
 */
#include "app/Views/Playlists/AddPlaylistByXtreamCodesViewModel.hpp"

#include "app/Views/Playlists/WebAddressCheck.hpp"
#include "app/Views/Playlists/XtreamCodesAddress.hpp"

#include <QUuid>

AddPlaylistByXtreamCodesViewModel::AddPlaylistByXtreamCodesViewModel(QObject* parent)
    : QObject(parent) {
    // Editing the base address clears a stale error at once; edits of the user name or password
    // leave the message until the next validate().
    connect(this, &AddPlaylistByXtreamCodesViewModel::baseURLChanged, this, [this] { setMessage({}); });
}

QString AddPlaylistByXtreamCodesViewModel::m3uUrl() const {
    return XtreamCodesAddress::build(m_baseURL, m_username, m_password);
}

bool AddPlaylistByXtreamCodesViewModel::validate() {
    // Both addresses must pass: the typed base and the address built from it with the credentials,
    // so a base that the building step turns into something unusable is also refused.
    if (WebAddressCheck::isWebAddress(m_baseURL) && WebAddressCheck::isWebAddress(m3uUrl())) {
        setMessage({});
        return true;
    }
    setMessage(tr("Enter the panel's address with http:// or https:// and its server."));
    return false;
}

Playlist AddPlaylistByXtreamCodesViewModel::makePlaylist() const {
    Playlist playlist;
    playlist.id = QUuid::createUuid();
    playlist.name = m_name;
    playlist.m3uUrl = m3uUrl();
    playlist.state = TVKDB::PlaylistProcesingState::retrieving;
    return playlist;
}

void AddPlaylistByXtreamCodesViewModel::done() {
    // The flag is never reset, so one form object hands over at most one playlist however often
    // done() is called.
    if (m_handedOver) {
        return;
    }
    m_handedOver = true;
    emit completed(QVariant::fromValue(makePlaylist()));
}

void AddPlaylistByXtreamCodesViewModel::setMessage(const QString& message) {
    // Emits only on a real change, so clearing an already empty message on every base-address edit
    // sends no signal.
    if (m_message != message) {
        m_message = message;
        emit messageChanged();
    }
}
