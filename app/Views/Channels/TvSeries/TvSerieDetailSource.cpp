/*
 * Forwards each series-screen request to the MovieInfoStore held through a QPointer, moving the
 * arguments on. Every call first resolves the store and throws once the store object has been
 * destroyed.
 */
#include "app/Views/Channels/TvSeries/TvSerieDetailSource.hpp"

#include <stdexcept>

StoreTvSerieDetailSource::StoreTvSerieDetailSource(MovieInfoStore* store)
    : m_store(store) {}

MovieInfoStore& StoreTvSerieDetailSource::store() const {
    // None of these methods is a coroutine, so this throw leaves the call itself, before any task
    // exists; the series load makes its calls inside its try block and reports it there.
    if (!m_store) {
        throw std::runtime_error("the film and series store is gone");
    }
    return *m_store;
}

QCoro::Task<MovieInfoStore::GroupedEpisodes> StoreTvSerieDetailSource::getEpisodes(QString name) {
    return store().getEpisodes(std::move(name));
}

QCoro::Task<TvShowInfo> StoreTvSerieDetailSource::getTvSerieInfo(Channel channel) {
    return store().getTvSerieInfo(std::move(channel));
}

QCoro::Task<TvShowSeasonInfo> StoreTvSerieDetailSource::getTvSerieSeasonInfo(Channel channel,
                                                                             std::int64_t serieId,
                                                                             std::int64_t seasonNumber) {
    return store().getTvSerieSeasonInfo(std::move(channel), serieId, seasonNumber);
}

QCoro::Task<Credits> StoreTvSerieDetailSource::getTvSerieCredits(QString identifier) {
    return store().getTvSerieCredits(std::move(identifier));
}
