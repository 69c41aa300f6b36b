/*
 * Runs one poster look-up on the backend. The request builder and service method given by the
 * subclass are applied to the channel, and the poster address in the answer becomes the result.
 */
#include "app/Views/Channels/PosterFetcher.hpp"

#include "app/Async/AsyncBackend.hpp"
#include "app/Environment/AppEnvironment.hpp"

#include <stdexcept>

PosterFetcher::PosterFetcher(MakeRequest makeRequest, Lookup lookup, const char* missingService,
                             QObject* parent)
    : ChannelImageFetcher(parent)
    , m_makeRequest(makeRequest)
    , m_lookup(lookup)
    , m_missingService(missingService) {}

QCoro::Task<std::optional<QUrl>> PosterFetcher::fetch(Channel channel) {
    // Both come from takeEnvironment or setServices; if either is missing, the fetch throws with
    // the subclass's text.
    if (!m_service || !m_backend) {
        throw std::logic_error(m_missingService);
    }
    // The request is built before the call is handed over, and the service's shared pointer is
    // captured by value so it stays alive while the backend runs the look-up. The braces pass a
    // default cancellation token.
    auto call = m_backend->call([service = m_service, lookup = m_lookup, request = m_makeRequest(channel)] {
        return ((*service).*lookup)(request, {});
    });
    const auto response = co_await std::move(call);
    co_return pictureAddress(QString::fromStdString(response.posterUrl));
}

void PosterFetcher::takeEnvironment(const AppEnvironment& environment) {
    m_service = environment.movieService();
    m_backend = environment.backend();
}
