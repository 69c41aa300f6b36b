/*
 * Builds Channel values for player tests, each with a freshly created QUuid. Two calls therefore
 * never share an id, even with the same name. live, film and episode differ only in channel type
 * and default stream URL. The name also fills nameRaw.
 */
#pragma once

#include "app/Models/Channel.hpp"

#include <QUuid>

namespace playertest {

inline Channel channel(TVKDB::ChannelType type, const QString& name,
                       const QString& url = QStringLiteral("http://example.invalid/stream.ts")) {
    Channel channel;
    // A new random id per call, so a copy keeps the id while a second call gives a distinct
    // channel.
    channel.id = QUuid::createUuid();
    channel.name = name;
    channel.nameRaw = name;
    channel.url = url;
    channel.channelType = type;
    return channel;
}

inline Channel live(const QString& name = QStringLiteral("News 24")) {
    return channel(TVKDB::ChannelType::live, name);
}

inline Channel film(const QString& name = QStringLiteral("A Film")) {
    return channel(TVKDB::ChannelType::vod, name, QStringLiteral("http://example.invalid/film.mkv"));
}

inline Channel episode(const QString& name = QStringLiteral("A Series")) {
    return channel(TVKDB::ChannelType::tvSerie, name, QStringLiteral("http://example.invalid/s01e01.mkv"));
}

} // namespace playertest
