#include "app/Views/Channels/TvSeries/TvSeriePosterFetcher.hpp"

#include "app/Async/AsyncBackend.hpp"
#include "app/Environment/AppEnvironment.hpp"

#include <stdexcept>
#include <string>

TVKAPI::GetMovieInfoRequest TvSeriePosterFetcher::request(const Channel& channel) {
    TVKAPI::GetMovieInfoRequest request;
    request.name = channel.name.toStdString();
    request.season = std::to_string(channel.seasonNumber.value_or(1));
    request.episode = std::to_string(channel.episodeNumber.value_or(1));
    return request;
}

QCoro::Task<std::optional<QUrl>> TvSeriePosterFetcher::fetch(Channel channel) {
    if (!m_service || !m_backend) {
        throw std::logic_error("no series service");
    }
    auto call = m_backend->call(
        [service = m_service, request = request(channel)] { return service->getTvShowPoster(request); });
    const auto response = co_await std::move(call);
    co_return pictureAddress(QString::fromStdString(response.posterUrl));
}

void TvSeriePosterFetcher::takeEnvironment(const AppEnvironment& environment) {
    m_service = environment.movieService();
    m_backend = environment.backend();
}
