/*
 * Gives PosterFetcher the series-poster service call and a request built from the episode channel.
 */
#include "app/Views/Channels/TvSeries/TvSeriePosterFetcher.hpp"

#include <string>

TvSeriePosterFetcher::TvSeriePosterFetcher(QObject* parent)
    : PosterFetcher(&TvSeriePosterFetcher::request, &TVKAPI::MovieService::getTvShowPoster,
                    "no series service", parent) {}

TVKAPI::GetMovieInfoRequest TvSeriePosterFetcher::request(const Channel& channel) {
    TVKAPI::GetMovieInfoRequest request;
    request.name = channel.name.toStdString();
    // Numbers go as decimal strings, with 1 for one the channel lacks; for example, season 2 with
    // no episode sends "2" and "1".
    request.season = std::to_string(channel.seasonNumber.value_or(1));
    request.episode = std::to_string(channel.episodeNumber.value_or(1));
    return request;
}
