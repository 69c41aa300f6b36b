/*
 * Maps each film and series query to one endpoint of the ServiceMapping and forwards the request
 * object unchanged as the JSON body. Every call goes through the private post helper, which hands
 * it to RemoteServiceConnection::sendJson, so every call carries the backend credential
 * interceptor. The movie and series info and poster calls share GetMovieInfoRequest and differ
 * only in address and answer type. The season and credits calls extend their base address with the
 * identifier.
 */
#include "backend/RemoteMovieService.hpp"

#include "backend/JsonRequest.hpp"
#include "platform/http/UrlComponents.hpp"

#include <utility>

namespace TVKAPI {

using platform::http::UrlComponents;

RemoteMovieService::RemoteMovieService(std::shared_ptr<const ServiceMapping> mapping, Credentials credentials,
                                       const platform::http::HttpClient& client)
    : m_connection(std::move(mapping), std::move(credentials), client) {}

// Defined in this source only, which is enough because the member calls below are its only users;
// the url is taken by value and moved on.
template <class Answer, class Body>
Answer RemoteMovieService::post(std::string url, const Body& body,
                                const CancellationToken& cancellation) const {
    return m_connection.sendJson<Answer>(platform::http::HttpMethod::post, std::move(url), body,
                                         cancellation);
}

MovieInfo RemoteMovieService::getMovieInfo(const GetMovieInfoRequest& request,
                                           const CancellationToken& cancellation) const {
    return post<MovieInfo>(mapping().movieURL(), request, cancellation);
}

GetPosterResponse RemoteMovieService::getMoviePoster(const GetMovieInfoRequest& request,
                                                     const CancellationToken& cancellation) const {
    return post<GetPosterResponse>(mapping().moviePosterURL(), request, cancellation);
}

TvShowInfo RemoteMovieService::getTvShowInfo(const GetMovieInfoRequest& request,
                                             const CancellationToken& cancellation) const {
    return post<TvShowInfo>(mapping().tvSeriesURL(), request, cancellation);
}

GetPosterResponse RemoteMovieService::getTvShowPoster(const GetMovieInfoRequest& request,
                                                      const CancellationToken& cancellation) const {
    return post<GetPosterResponse>(mapping().tvSeriesPosterURL(), request, cancellation);
}

// Shares tvSeriesURL with getTvShowInfo and differs only by the serieId segment, so the two must
// keep the same base address.
TvShowSeasonInfo RemoteMovieService::getTvShowSeasonInfo(const GetTvShowSeasonInfoRequest& request,
                                                         const CancellationToken& cancellation) const {
    // The identifier comes from the backend; encoded, it can only ever name one segment.
    return post<TvShowSeasonInfo>(
        UrlComponents::appendingPathSegment(mapping().tvSeriesURL(), request.serieId), request, cancellation);
}

Credits RemoteMovieService::getMovieCredits(const GetCreditsRequest& request,
                                            const CancellationToken& cancellation) const {
    // The id goes both into the path and, as part of the request, into the JSON body.
    return post<Credits>(UrlComponents::appendingPathSegment(mapping().movieCreditsURL(), request.id),
                         request, cancellation);
}

Credits RemoteMovieService::getTvShowCredits(const GetCreditsRequest& request,
                                             const CancellationToken& cancellation) const {
    // Same shape as getMovieCredits, but built on the series credits base.
    return post<Credits>(UrlComponents::appendingPathSegment(mapping().tvSeriesCreditsURL(), request.id),
                         request, cancellation);
}

} // namespace TVKAPI
