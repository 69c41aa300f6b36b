#pragma once

#include "app/Models/Channel.hpp"
#include "app/Models/ChannelLogo.hpp"
#include "app/Stores/ChannelImageStore.hpp"
#include "app/Views/Pictures/ChannelImageFetcher.hpp"
#include "app/Views/Pictures/PictureModel.hpp"

#include <QNetworkRequest>
#include <QPointer>
#include <QVariant>
#include <optional>

// The state of one ChannelImage: the channel's picture address from the logo cache or, on a miss,
// from its fetcher (then cached), and the picture downloaded from it through the image pipeline.
// An address whose server refuses the picture (a status outside 200-299) is kept as "not found"
// for 14 days, during which the placeholder shows without a request. Live channels without a guide
// name use their own address only, never the cache. What the content shows follows the lazy-image
// state: `hasImage` (the picture), `failed` (a failed download or a refused address) and
// `isLoading`. Main thread only.
class ChannelImageModel : public PictureModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant channel READ channelValue WRITE setChannelValue NOTIFY channelChanged)
    Q_PROPERTY(ChannelImageFetcher* fetcher READ fetcher WRITE setFetcher NOTIFY fetcherChanged)
    Q_PROPERTY(ChannelImageStore* store READ store WRITE setStore NOTIFY storeChanged)
public:
    explicit ChannelImageModel(QObject* parent = nullptr);

    QVariant channelValue() const { return QVariant::fromValue(m_channel); }
    void setChannelValue(const QVariant& value);
    const Channel& channel() const noexcept { return m_channel; }
    void setChannel(const Channel& channel);
    ChannelImageFetcher* fetcher() const { return m_fetcher; }
    void setFetcher(ChannelImageFetcher* fetcher);
    ChannelImageStore* store() const { return m_store; }
    void setStore(ChannelImageStore* store);

    const std::optional<ChannelLogo>& cachedLogo() const noexcept { return m_cachedLogo; }
    // The download asked for, once the address is known.
    const std::optional<QNetworkRequest>& request() const noexcept { return m_request; }

    // Each time the view comes on screen, and for each other channel (by id) it is given after:
    // cache, fetcher, download, from an empty state. Never throws; a failure is logged and the state
    // reached stays.
    Q_INVOKABLE void load();
    QCoro::Task<> loadTask();

signals:
    void channelChanged();
    void fetcherChanged();
    void storeChanged();

private:
    void setCachedLogo(std::optional<ChannelLogo> logo);
    void markNotFound(const QUrl& url, const Channel& channel);

    Channel m_channel;
    QPointer<ChannelImageFetcher> m_fetcher;
    QPointer<ChannelImageStore> m_store;
    std::optional<ChannelLogo> m_cachedLogo;
    std::optional<QNetworkRequest> m_request;
    bool m_shown = false;
};
