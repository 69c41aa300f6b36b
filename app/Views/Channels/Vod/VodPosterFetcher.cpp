#include "app/Views/Channels/Vod/VodPosterFetcher.hpp"

#include "app/Async/AsyncBackend.hpp"
#include "app/Environment/AppEnvironment.hpp"

#include <stdexcept>

TVKAPI::GetMovieInfoRequest VodPosterFetcher::request(const Channel& channel) {
    TVKAPI::GetMovieInfoRequest request;
    request.name = channel.name.toStdString();
    return request;
}

QCoro::Task<std::optional<QUrl>> VodPosterFetcher::fetch(Channel channel) {
    if (!m_service || !m_backend) {
        throw std::logic_error("no film service");
    }
    auto call = m_backend->call(
        [service = m_service, request = request(channel)] { return service->getMoviePoster(request); });
    const auto response = co_await std::move(call);
    co_return pictureAddress(QString::fromStdString(response.posterUrl));
}

void VodPosterFetcher::takeEnvironment(const AppEnvironment& environment) {
    m_service = environment.movieService();
    m_backend = environment.backend();
}
