#pragma once

#include "database/ChannelDao.hpp"
#include "database/ChannelType.hpp"
#include "database/EntityUrn.hpp"
#include "parser/ParserChannel.hpp"

#include <QString>
#include <QUrl>
#include <QUuid>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>

// One playable entry of a playlist: a live channel, a film or an episode of a series. A value,
// identified by `id` and equal to another only when every field is.
struct Channel {
    using ParserType = TVKParser::ParserChannel;
    using Dao = TVKDB::ChannelDao;

    QUuid id;
    // The guide key: the playlist's tvg-id, "ext" when it gives none, "avi" for films and episodes.
    QString indexableName;
    std::int64_t order = 0;
    std::optional<std::int64_t> seasonNumber;
    std::optional<std::int64_t> episodeNumber;
    // The stream address as the playlist wrote it (the empty text when it gave none).
    QString url;
    std::optional<QUrl> posterURL;
    std::optional<QUrl> logoURL;
    // For a series episode the series' name alone.
    QString name;
    // The name as the playlist wrote it.
    QString nameRaw;
    bool isFavourite = false;
    QUuid sectionId;
    TVKDB::ChannelType channelType = TVKDB::ChannelType::live;
    bool isNew = false;
    // Computed from the channel's lock row when read; never stored in the channel's row.
    bool isLocked = false;

    // A new channel of a parsed entry, with fresh ids (the section id only holds the place until
    // the caller sets the real one). Decides the type: a film when the stream address's path
    // extension is a video file extension, a series episode when a film's raw name also names a
    // season and an episode. Never fails.
    static Channel fromParser(const ParserType& entry);
    static Channel fromDao(const Dao& record);
    // The lock state is left unset: it is not a column of the channel's row.
    Dao toDao() const;

    // "Urn:Channel:Guid:" and the id in lower case.
    TVKDB::EntityUrn entityUrn() const;

    friend bool operator==(const Channel&, const Channel&) = default;
};

size_t qHash(const Channel& channel, size_t seed = 0);

// The keyed form of navigation values: the field names as keys, optionals only when present.
void to_json(nlohmann::json& json, const Channel& channel);
// Throws ChannelJson::DecodingError when a required key is missing or mistyped, or when
// "channelType" names no type.
void from_json(const nlohmann::json& json, Channel& channel);

template <>
struct std::hash<Channel> {
    std::size_t operator()(const Channel& channel) const { return qHash(channel); }
};
