/*
 * Gives a live channel's logo address without waiting. It uses the playlist's own address when
 * there is one, gives none for the name "ext", and otherwise forms the channel service's picon
 * address from the indexable name.
 */
#include "app/Views/Channels/Live/LiveChannelLogoFetcher.hpp"

#include "app/Environment/AppEnvironment.hpp"

#include <stdexcept>

QCoro::Task<std::optional<QUrl>> LiveChannelLogoFetcher::fetch(Channel channel) {
    co_return logoAddress(channel);
}

std::optional<QUrl> LiveChannelLogoFetcher::logoAddress(const Channel& channel) const {
    if (channel.logoURL) {
        return channel.logoURL;
    }
    if (channel.indexableName == QLatin1String("ext")) {
        return std::nullopt;
    }
    // Without a service from the environment or from setChannelService, a channel that needs the
    // backend's address throws instead of giving none.
    if (!m_service) {
        throw std::logic_error("no channel service");
    }
    const auto address = m_service->getChannelPiconURL({channel.indexableName.toStdString()});
    return QUrl(QString::fromStdString(address));
}

void LiveChannelLogoFetcher::takeEnvironment(const AppEnvironment& environment) {
    // The row reads the service that the channels store holds.
    if (auto* store = environment.channelsStore()) {
        m_service = store->channelService();
    }
}
