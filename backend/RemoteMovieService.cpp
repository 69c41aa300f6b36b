#include "backend/RemoteMovieService.hpp"

#include "backend/BackendRequestInterceptor.hpp"
#include "backend/JsonRequest.hpp"
#include "platform/http/UrlComponents.hpp"

#include <stdexcept>

namespace TVKAPI {

using platform::http::UrlComponents;

RemoteMovieService::RemoteMovieService(std::shared_ptr<const ServiceMapping> mapping, Credentials credentials,
                                       const platform::http::HttpClient& client)
    : m_mapping(std::move(mapping))
    , m_credentials(std::move(credentials))
    , m_client(client) {
    if (!m_mapping) {
        throw std::invalid_argument("a service needs an endpoint table");
    }
}

template <class Answer, class Body>
Answer RemoteMovieService::post(std::string url, const Body& body,
                                const CancellationToken& cancellation) const {
    BackendRequestInterceptor interceptor(m_credentials.apiCredential);
    return sendJsonRequest<Answer>(m_client, platform::http::HttpMethod::post, std::move(url), body,
                                   interceptor, cancellation);
}

MovieInfo RemoteMovieService::getMovieInfo(const GetMovieInfoRequest& request,
                                           const CancellationToken& cancellation) const {
    return post<MovieInfo>(m_mapping->movieURL(), request, cancellation);
}

GetPosterResponse RemoteMovieService::getMoviePoster(const GetMovieInfoRequest& request,
                                                     const CancellationToken& cancellation) const {
    return post<GetPosterResponse>(m_mapping->moviePosterURL(), request, cancellation);
}

TvShowInfo RemoteMovieService::getTvShowInfo(const GetMovieInfoRequest& request,
                                             const CancellationToken& cancellation) const {
    return post<TvShowInfo>(m_mapping->tvSeriesURL(), request, cancellation);
}

GetPosterResponse RemoteMovieService::getTvShowPoster(const GetMovieInfoRequest& request,
                                                      const CancellationToken& cancellation) const {
    return post<GetPosterResponse>(m_mapping->tvSeriesPosterURL(), request, cancellation);
}

TvShowSeasonInfo RemoteMovieService::getTvShowSeasonInfo(const GetTvShowSeasonInfoRequest& request,
                                                         const CancellationToken& cancellation) const {
    // The identifier comes from the backend; encoded, it can only ever name one segment.
    return post<TvShowSeasonInfo>(
        UrlComponents::appendingPathSegment(m_mapping->tvSeriesURL(), request.serieId), request,
        cancellation);
}

Credits RemoteMovieService::getMovieCredits(const GetCreditsRequest& request,
                                            const CancellationToken& cancellation) const {
    return post<Credits>(UrlComponents::appendingPathSegment(m_mapping->movieCreditsURL(), request.id),
                         request, cancellation);
}

Credits RemoteMovieService::getTvShowCredits(const GetCreditsRequest& request,
                                             const CancellationToken& cancellation) const {
    return post<Credits>(UrlComponents::appendingPathSegment(m_mapping->tvSeriesCreditsURL(), request.id),
                         request, cancellation);
}

} // namespace TVKAPI
