#pragma once

#include "app/Views/ChannelImageFetcher.hpp"
#include "backend/GetMovieInfoRequest.hpp"
#include "backend/MovieService.hpp"

#include <memory>

class AsyncBackend;

// A series' poster: the backend's series-poster look-up by the episode's name, season and episode
// ("1" for a number the channel lacks). An answer whose "posterUrl" is no address gives none; the
// service's errors are thrown on.
class TvSeriePosterFetcher : public ChannelImageFetcher {
    Q_OBJECT
    QML_ELEMENT
public:
    using ChannelImageFetcher::ChannelImageFetcher;

    void setServices(std::shared_ptr<const TVKAPI::MovieService> service, AsyncBackend* backend) {
        m_service = std::move(service);
        m_backend = backend;
    }

    static TVKAPI::GetMovieInfoRequest request(const Channel& channel);
    QCoro::Task<std::optional<QUrl>> fetch(Channel channel) override;

protected:
    void takeEnvironment(const AppEnvironment& environment) override;

private:
    std::shared_ptr<const TVKAPI::MovieService> m_service;
    AsyncBackend* m_backend = nullptr;
};
