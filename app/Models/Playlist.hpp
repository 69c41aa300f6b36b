#pragma once

#include "database/EntityUrn.hpp"
#include "database/PlaylistDao.hpp"
#include "database/PlaylistProcesingState.hpp"
#include "database/PlaylistUpdateFrequency.hpp"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

// A playlist the user added by address, panel login or share code. A value, identified by `id` and
// equal to another only when every field is.
struct Playlist {
    using Dao = TVKDB::PlaylistDao;

    QUuid id;
    QString name;
    // The share code a shared playlist was imported with.
    std::optional<QString> ticketId;
    // The playlist file's address; for an import by share code a marker address of the form.
    std::optional<QString> m3uUrl;
    // When the playlist's processing state last changed.
    std::optional<QDateTime> lastRetrieveDate;
    TVKDB::PlaylistProcesingState state = TVKDB::PlaylistProcesingState::none;
    std::optional<TVKDB::PlaylistUpdateFrequency> updateFrequency;
    // Never stored: filled in by the playlist listing.
    std::optional<std::int64_t> numberOfChannels;
    // Where the file of an imported shared playlist lies.
    std::optional<QString> localPath;
    // The share password given with a share code; used once by the import and never stored.
    std::optional<QString> password;
    // Computed from the playlist's lock row; never stored in the playlist's row.
    bool isLocked = false;

    // Count and password absent; locked only when the record's computed lock value says so.
    static Playlist fromDao(const Dao& record);
    // Count and password have no place in the record; the lock value is left unset.
    Dao toDao() const;

    // "Urn:Playlist:Guid:" and the id in lower case.
    TVKDB::EntityUrn entityUrn() const;

    friend bool operator==(const Playlist&, const Playlist&) = default;
};

size_t qHash(const Playlist& playlist, size_t seed = 0);

template <>
struct std::hash<Playlist> {
    std::size_t operator()(const Playlist& playlist) const { return qHash(playlist); }
};
