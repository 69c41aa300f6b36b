#pragma once

#include "backend/Credentials.hpp"
#include "backend/MovieService.hpp"
#include "backend/RemoteServiceConnection.hpp"
#include "backend/ServiceMapping.hpp"
#include "platform/http/HttpClient.hpp"

#include <memory>

namespace TVKAPI {

// Film and series information over HTTP: every call is one POST with the request as its JSON body,
// whose answer is read whatever its status. The season and credits calls also put the identifier in
// the address, as one percent-encoded path segment. Thread-safe; keeps nothing between calls.
class RemoteMovieService final : public MovieService {
public:
    RemoteMovieService(std::shared_ptr<const ServiceMapping> mapping, Credentials credentials,
                       const platform::http::HttpClient& client = platform::http::HttpClient::shared());

    MovieInfo getMovieInfo(const GetMovieInfoRequest& request,
                           const CancellationToken& cancellation = {}) const override;
    GetPosterResponse getMoviePoster(const GetMovieInfoRequest& request,
                                     const CancellationToken& cancellation = {}) const override;
    TvShowInfo getTvShowInfo(const GetMovieInfoRequest& request,
                             const CancellationToken& cancellation = {}) const override;
    GetPosterResponse getTvShowPoster(const GetMovieInfoRequest& request,
                                      const CancellationToken& cancellation = {}) const override;
    TvShowSeasonInfo getTvShowSeasonInfo(const GetTvShowSeasonInfoRequest& request,
                                         const CancellationToken& cancellation = {}) const override;
    Credits getMovieCredits(const GetCreditsRequest& request,
                            const CancellationToken& cancellation = {}) const override;
    Credits getTvShowCredits(const GetCreditsRequest& request,
                             const CancellationToken& cancellation = {}) const override;

    const ServiceMapping& mapping() const noexcept { return m_connection.mapping(); }

private:
    template <class Answer, class Body>
    Answer post(std::string url, const Body& body, const CancellationToken& cancellation) const;

    RemoteServiceConnection m_connection;
};

} // namespace TVKAPI
