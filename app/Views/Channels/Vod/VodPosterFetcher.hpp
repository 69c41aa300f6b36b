#pragma once

#include "app/Views/Channels/PosterFetcher.hpp"
#include "backend/GetMovieInfoRequest.hpp"

// A film's poster: the backend's film-poster look-up by the film's name alone.
class VodPosterFetcher : public PosterFetcher {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit VodPosterFetcher(QObject* parent = nullptr);

    static TVKAPI::GetMovieInfoRequest request(const Channel& channel);
};
