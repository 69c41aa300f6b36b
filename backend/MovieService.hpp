/*
 * Declares the film and series queries as pure virtual const methods, so callers hold a
 * MovieService while an implementation supplies the transport. Each query takes one request record
 * and a cancellation token, and returns the decoded record or throws.
 */
#pragma once

#include "backend/Credits.hpp"
#include "backend/GetCreditsRequest.hpp"
#include "backend/GetMovieInfoRequest.hpp"
#include "backend/GetPosterResponse.hpp"
#include "backend/GetTvShowSeasonInfoRequest.hpp"
#include "backend/MovieInfo.hpp"
#include "backend/TvShowInfo.hpp"
#include "backend/TvShowSeasonInfo.hpp"
#include "platform/http/CancellationToken.hpp"

namespace TVKAPI {

// Film and series information from the backend. Calls block the calling thread; they fail with
// platform::http::HttpError (which may carry an APIError), and with HttpError(cancelled) when
// `cancellation` fires.
class MovieService {
public:
    using CancellationToken = platform::http::CancellationToken;

    // Virtual so that deleting through a MovieService pointer runs the implementation's
    // destructor.
    virtual ~MovieService() = default;

    // Film information and its poster take the same request type, so one request value serves
    // both.
    virtual MovieInfo getMovieInfo(const GetMovieInfoRequest& request,
                                   const CancellationToken& cancellation = {}) const = 0;
    virtual GetPosterResponse getMoviePoster(const GetMovieInfoRequest& request,
                                             const CancellationToken& cancellation = {}) const = 0;
    // Series information and its poster also take GetMovieInfoRequest; only the season query has a
    // request type of its own.
    virtual TvShowInfo getTvShowInfo(const GetMovieInfoRequest& request,
                                     const CancellationToken& cancellation = {}) const = 0;
    virtual GetPosterResponse getTvShowPoster(const GetMovieInfoRequest& request,
                                              const CancellationToken& cancellation = {}) const = 0;
    virtual TvShowSeasonInfo getTvShowSeasonInfo(const GetTvShowSeasonInfoRequest& request,
                                                 const CancellationToken& cancellation = {}) const = 0;
    // Both credit queries share the request and answer types.
    virtual Credits getMovieCredits(const GetCreditsRequest& request,
                                    const CancellationToken& cancellation = {}) const = 0;
    virtual Credits getTvShowCredits(const GetCreditsRequest& request,
                                     const CancellationToken& cancellation = {}) const = 0;
};

} // namespace TVKAPI
