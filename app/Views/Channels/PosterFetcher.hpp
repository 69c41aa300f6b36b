#pragma once

#include "app/Views/Pictures/ChannelImageFetcher.hpp"
#include "backend/GetMovieInfoRequest.hpp"
#include "backend/GetPosterResponse.hpp"
#include "backend/MovieService.hpp"

#include <QtQml/qqmlregistration.h>
#include <memory>

class AsyncBackend;

// A film's or a series' poster: one poster look-up of the film service with the request its
// fetcher makes of the channel, on the backend's threads. An answer whose "posterUrl" is no
// address gives none; the service's errors are thrown on.
class PosterFetcher : public ChannelImageFetcher {
    Q_OBJECT
    QML_ANONYMOUS
public:
    void setServices(std::shared_ptr<const TVKAPI::MovieService> service, AsyncBackend* backend) {
        m_service = std::move(service);
        m_backend = backend;
    }

    QCoro::Task<std::optional<QUrl>> fetch(Channel channel) final;

protected:
    using MakeRequest = TVKAPI::GetMovieInfoRequest (*)(const Channel&);
    using Lookup = TVKAPI::GetPosterResponse (TVKAPI::MovieService::*)(
        const TVKAPI::GetMovieInfoRequest&, const TVKAPI::MovieService::CancellationToken&) const;

    // `missingService`: the error's text when a fetch finds no service.
    PosterFetcher(MakeRequest makeRequest, Lookup lookup, const char* missingService, QObject* parent);

    void takeEnvironment(const AppEnvironment& environment) final;

private:
    MakeRequest m_makeRequest;
    Lookup m_lookup;
    const char* m_missingService;
    std::shared_ptr<const TVKAPI::MovieService> m_service;
    AsyncBackend* m_backend = nullptr;
};
