/*
 * Gives PosterFetcher the film-poster service call and a request holding only the channel name.
 */
#include "app/Views/Channels/Vod/VodPosterFetcher.hpp"

VodPosterFetcher::VodPosterFetcher(QObject* parent)
    : PosterFetcher(&VodPosterFetcher::request, &TVKAPI::MovieService::getMoviePoster, "no film service",
                    parent) {}

TVKAPI::GetMovieInfoRequest VodPosterFetcher::request(const Channel& channel) {
    TVKAPI::GetMovieInfoRequest request;
    request.name = channel.name.toStdString();
    return request;
}
