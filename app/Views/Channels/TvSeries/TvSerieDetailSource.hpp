#pragma once

#include "app/Models/Channel.hpp"
#include "app/Models/Credits.hpp"
#include "app/Models/TvShowInfo.hpp"
#include "app/Models/TvShowSeasonInfo.hpp"
#include "app/Stores/MovieInfoStore.hpp"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <qcoro/qcorotask.h>

// What the series screen asks of the film and series information: the store's operations, behind
// an interface so that a test can decide when each season answers.
class TvSerieDetailSource {
public:
    virtual ~TvSerieDetailSource() = default;
    virtual QCoro::Task<MovieInfoStore::GroupedEpisodes> getEpisodes(QString name) = 0;
    virtual QCoro::Task<TvShowInfo> getTvSerieInfo(Channel channel) = 0;
    virtual QCoro::Task<TvShowSeasonInfo> getTvSerieSeasonInfo(Channel channel, std::int64_t serieId,
                                                               std::int64_t seasonNumber) = 0;
    virtual QCoro::Task<Credits> getTvSerieCredits(QString identifier) = 0;
};

// The app's MovieInfoStore as the source; fails when the store is gone.
class StoreTvSerieDetailSource final : public TvSerieDetailSource {
public:
    explicit StoreTvSerieDetailSource(MovieInfoStore* store);
    QCoro::Task<MovieInfoStore::GroupedEpisodes> getEpisodes(QString name) override;
    QCoro::Task<TvShowInfo> getTvSerieInfo(Channel channel) override;
    QCoro::Task<TvShowSeasonInfo> getTvSerieSeasonInfo(Channel channel, std::int64_t serieId,
                                                       std::int64_t seasonNumber) override;
    QCoro::Task<Credits> getTvSerieCredits(QString identifier) override;

private:
    MovieInfoStore& store() const;
    QPointer<MovieInfoStore> m_store;
};
