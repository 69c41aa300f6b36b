#pragma once

#include "app/Views/Pictures/ChannelImageFetcher.hpp"
#include "backend/ChannelService.hpp"

#include <memory>

// The live channel row's logo: the playlist's logo address when the channel has one; otherwise
// none for a channel without a guide name ("ext", exactly); otherwise the backend's picture address
// for its indexable name (formed locally, no request).
class LiveChannelLogoFetcher : public ChannelImageFetcher {
    Q_OBJECT
    QML_ELEMENT
public:
    using ChannelImageFetcher::ChannelImageFetcher;

    void setChannelService(std::shared_ptr<const TVKAPI::ChannelService> service) {
        m_service = std::move(service);
    }

    QCoro::Task<std::optional<QUrl>> fetch(Channel channel) override;
    // The same, at once: the fetch never waits.
    std::optional<QUrl> logoAddress(const Channel& channel) const;

protected:
    void takeEnvironment(const AppEnvironment& environment) override;

private:
    std::shared_ptr<const TVKAPI::ChannelService> m_service;
};
