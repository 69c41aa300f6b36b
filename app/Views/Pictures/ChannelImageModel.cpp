#include "app/Views/Pictures/ChannelImageModel.hpp"

#include "app/Views/Pictures/PictureDownload.hpp"

#include <exception>

namespace {

// The logs' name of this view, kept as it was before the file moved into Pictures/.
constexpr const char* sourceFile = "Views/ChannelImage";

// Not bound to the view: the refusal is stored even when the view has gone. Errors are ignored.
QCoro::Task<> storeRefusal(QPointer<ChannelImageStore> store, ChannelLogo logo, Channel channel) {
    if (!store) {
        co_return;
    }
    try {
        auto write = store->setLogo(std::move(logo), std::move(channel), store->notFoundExpiry());
        co_await std::move(write);
    } catch (...) {
    }
}

} // namespace

ChannelImageModel::ChannelImageModel(QObject* parent)
    : PictureModel(parent) {}

void ChannelImageModel::setChannelValue(const QVariant& value) {
    if (value.canConvert<Channel>()) {
        setChannel(value.value<Channel>());
    }
}

void ChannelImageModel::setChannel(const Channel& channel) {
    if (channel == m_channel) {
        return;
    }
    const bool another = channel.id != m_channel.id;
    m_channel = channel;
    emit channelChanged();
    if (another && m_shown) {
        load(); // the picture of the previous channel is not this view's any more
    }
}

void ChannelImageModel::setFetcher(ChannelImageFetcher* fetcher) {
    if (fetcher == m_fetcher) {
        return;
    }
    m_fetcher = fetcher;
    emit fetcherChanged();
}

void ChannelImageModel::setStore(ChannelImageStore* store) {
    if (store == m_store) {
        return;
    }
    m_store = store;
    emit storeChanged();
}

void ChannelImageModel::load() {
    m_shown = true;
    loadTask();
}

QCoro::Task<> ChannelImageModel::loadTask() {
    const auto guard = beginLoad();
    // Starts from nothing: a download still running for an earlier channel ends unheard.
    abortDownload();
    m_cachedLogo.reset();
    m_request.reset();
    clearPicture();
    emit stateChanged();
    const Channel channel = m_channel;
    const QPointer<ChannelImageStore> store = m_store;
    const bool usesCache = store && ChannelImageStore::isCached(channel);
    try {
        std::optional<ChannelLogo> logo;
        if (usesCache) {
            auto read = store->getLogo(channel);
            logo = co_await std::move(read);
            if (!guard) {
                co_return;
            }
            setCachedLogo(logo);
        }
        if (!logo) {
            if (!m_fetcher) {
                co_return;
            }
            auto fetch = m_fetcher->fetch(channel);
            const auto url = co_await std::move(fetch);
            if (!guard || !url) {
                co_return; // nothing to load: nothing stored, the next appearance asks again
            }
            logo = ChannelLogo{*url, ChannelLogoState::valid};
            setCachedLogo(logo);
        }
        if (logo->state == ChannelLogoState::notFound) {
            // Kept as stored, with its date, so that the refusal ends when it expires.
            showNoPicture(true);
            co_return;
        }
        if (usesCache && store) {
            auto write = store->setLogo(*logo, channel);
            co_await std::move(write);
            if (!guard) {
                co_return;
            }
        }
        if (!networkManager()) {
            co_return;
        }
        m_request = pictureRequest(logo->url);
        auto fetch = download(*m_request, guard);
        const auto failure = co_await std::move(fetch);
        if (!guard || !failure) {
            co_return;
        }
        if (*failure == PictureDownload::Failure::refused && usesCache) {
            markNotFound(logo->url, channel);
        }
    } catch (...) {
        if (guard.isAlive()) {
            logFailure(std::current_exception(),
                       "fetching channel URL for channel " + ScreenReporter::quoted(channel.id) + ": ",
                       "body", sourceFile, __LINE__);
        }
    }
}

void ChannelImageModel::setCachedLogo(std::optional<ChannelLogo> logo) {
    m_cachedLogo = std::move(logo);
}

void ChannelImageModel::markNotFound(const QUrl& url, const Channel& channel) {
    const ChannelLogo refused{url, ChannelLogoState::notFound};
    setCachedLogo(refused);
    showNoPicture(true);
    storeRefusal(m_store, refused, channel);
}
