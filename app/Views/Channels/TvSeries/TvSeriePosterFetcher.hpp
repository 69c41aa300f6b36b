#pragma once

#include "app/Views/Channels/PosterFetcher.hpp"
#include "backend/GetMovieInfoRequest.hpp"

// A series' poster: the backend's series-poster look-up by the episode's name, season and episode
// ("1" for a number the channel lacks).
class TvSeriePosterFetcher : public PosterFetcher {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit TvSeriePosterFetcher(QObject* parent = nullptr);

    static TVKAPI::GetMovieInfoRequest request(const Channel& channel);
};
