/*
 * Converts a playlist between its stored record and the app's value, builds its entity reference
 * and hashes it. fromDao and toDao carry the same stored fields through RecordConversion, so a
 * playlist read and written back keeps them, while the channel count, password and lock stay
 * outside that round trip. The hash takes every field, as the defaulted equality does, so equal
 * playlists always hash alike.
 */
#include "app/Models/Playlist.hpp"

#include "app/Models/ModelHash.hpp"
#include "app/Models/RecordConversion.hpp"

Playlist Playlist::fromDao(const Dao& record) {
    Playlist playlist;
    playlist.id = RecordConversion::uuid(record.id);
    playlist.name = QString::fromStdString(record.name);
    playlist.ticketId = RecordConversion::optional(record.ticketId);
    playlist.m3uUrl = RecordConversion::optional(record.m3uUrl);
    playlist.lastRetrieveDate = RecordConversion::optionalDate(record.lastRetrieveDate);
    playlist.state = record.playlistProcessingState;
    playlist.updateFrequency = record.updateFrequency;
    playlist.localPath = RecordConversion::optional(record.localPath);
    // The record's lock value is optional, and a record that has none reads as unlocked.
    playlist.isLocked = record.isLocked.value.value_or(false);
    return playlist;
}

Playlist::Dao Playlist::toDao() const {
    Dao record;
    record.id = RecordConversion::uuid(id);
    record.name = name.toStdString();
    record.ticketId = RecordConversion::optional(ticketId);
    record.m3uUrl = RecordConversion::optional(m3uUrl);
    record.lastRetrieveDate = RecordConversion::optionalDate(lastRetrieveDate);
    record.playlistProcessingState = state;
    record.updateFrequency = updateFrequency;
    record.localPath = RecordConversion::optional(localPath);
    return record;
}

TVKDB::EntityUrn Playlist::entityUrn() const {
    // The id goes to the database's byte form first, because the reference is built from that type
    // and not from QUuid.
    return TVKDB::EntityUrn::fromUuid(RecordConversion::uuid(id), TVKDB::EntityUrnType::playlist);
}

// Fields are fed in a fixed order; reordering them changes every hash value but not which
// playlists are equal.
size_t qHash(const Playlist& playlist, size_t seed) {
    return ModelHash(seed)
        .add(playlist.id)
        .add(playlist.name)
        .add(playlist.ticketId)
        .add(playlist.m3uUrl)
        .add(playlist.lastRetrieveDate)
        .add(playlist.state)
        .add(playlist.updateFrequency)
        .add(playlist.numberOfChannels)
        .add(playlist.localPath)
        .add(playlist.password)
        .add(playlist.isLocked)
        .value();
}
