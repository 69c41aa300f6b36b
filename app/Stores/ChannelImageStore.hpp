#pragma once

#include "app/Models/Channel.hpp"
#include "app/Models/ChannelLogo.hpp"
#include "platform/cache/Expiry.hpp"
#include "platform/cache/ObjectCacheFwd.hpp"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QtQml/qqmlregistration.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// The logo cache "channel-logo-url-storage": one ChannelLogo per channel key (a live channel's
// indexable name, a film's or series' name), in memory before a folder in the caches folder. Reads
// ignore expiry dates, except that a refused ("not found") record past its date reads as absent so
// that its picture is looked up again. Live channels without a guide name all carry the key "ext";
// they keep out of the cache (isCached()). Operations run on the main thread; the cache works on a
// serial queue of its own, which running operations keep alive after the store is gone.
class ChannelImageStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ChannelImageStore is made by the app at start-up")
public:
    static constexpr const char* cacheName = "channel-logo-url-storage";
    // The cache's own clock type (JsonCache::Clock).
    using Clock = std::function<platform::cache::Expiry::TimePoint()>;

    // Makes the cache folder in `cachesFolder`; throws std::runtime_error naming this file when it
    // cannot (the app stops then). `now` (the system clock when empty) dates the expiry checks.
    explicit ChannelImageStore(const std::filesystem::path& cachesFolder, Clock now = {},
                               QObject* parent = nullptr);
    ~ChannelImageStore() override;

    static QString key(const Channel& channel);
    // False for the live channels whose key is the shared placeholder "ext".
    static bool isCached(const Channel& channel);

    // The record under the channel's key; absent when there is none (or a refused one has
    // expired). Throws platform::cache::CacheError for anything else, an undecodable record included.
    QCoro::Task<std::optional<ChannelLogo>> getLogo(Channel channel);
    // Replaces the record under the channel's key; without an expiry it never expires.
    QCoro::Task<> setLogo(ChannelLogo logo, Channel channel, std::optional<QDateTime> expiry = std::nullopt);

    // 14 calendar days after now in the local time zone: how long a refused address is kept.
    QDateTime notFoundExpiry() const;

private:
    Clock m_now;
    std::shared_ptr<platform::cache::ObjectCache<ChannelLogo>> m_cache;
    std::shared_ptr<QThreadPool> m_queue;
};
