#pragma once

#include "app/Async/AsyncBackend.hpp"
#include "app/Async/AsyncDatabase.hpp"
#include "app/Models/Channel.hpp"
#include "app/Models/Credits.hpp"
#include "app/Models/MovieInfo.hpp"
#include "app/Models/TvShowInfo.hpp"
#include "app/Models/TvShowSeasonInfo.hpp"
#include "backend/MovieService.hpp"
#include "platform/cache/ObjectCacheFwd.hpp"
#include "platform/logging/ErrorReporter.hpp"
#include "platform/logging/LogCenter.hpp"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <tsl/ordered_map.h>
#include <vector>

// Film and series information from the backend's film service, kept in five object caches (memory
// in front of a folder each under the caches folder) so that a key fetched once is answered without
// a request, also after a restart. Entries never expire and are never refreshed. An entry that can
// no longer be read is reported, removed and fetched again. Episode lists come from the database.
// Main thread only; the cache, backend and database work runs on worker threads.
class MovieInfoStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("MovieInfoStore is made by the app at start-up")
public:
    // Season number to that season's episode channels, seasons and episodes in ascending order.
    using GroupedEpisodes = tsl::ordered_map<std::int64_t, std::vector<Channel>>;

    static constexpr const char* movieInfoCacheName = "movie-info-storage";
    static constexpr const char* tvshowInfoCacheName = "tvshow-info-storage";
    static constexpr const char* tvshowSeasonInfoCacheName = "tvshowseason-info-storage";
    static constexpr const char* tvshowCreditsCacheName = "tvshow-credits-storage";
    static constexpr const char* movieCreditsCacheName = "movie-credits-storage";

    // Makes the five caches in `cachesFolder`. Throws platform::cache::CacheError when a cache
    // folder cannot be made; the app stops then. The database and logging objects must outlive the
    // store. A fetch started here may outlive it (and the app): it keeps the backend, the service
    // and the caches, and finishes and stores, but no longer logs or reports once the store is gone.
    MovieInfoStore(AsyncDatabase& database, std::shared_ptr<const TVKAPI::MovieService> movieService,
                   std::shared_ptr<AsyncBackend> backend, const std::filesystem::path& cachesFolder,
                   platform::logging::LogCenter& log, const platform::logging::ErrorReporter& errorReporter,
                   QObject* parent = nullptr);
    ~MovieInfoStore() override;

    // The cached fetches. Each fails with the cache's error (platform::cache::CacheError), the
    // backend's (platform::http::HttpError) or, after a successful request, the cache write's.
    QCoro::Task<MovieInfo> getMovieInfo(Channel channel);
    // `identifier`: the film's backend identifier in decimal.
    QCoro::Task<Credits> getMovieCredits(QString identifier);
    QCoro::Task<TvShowInfo> getTvSerieInfo(Channel channel);
    // `identifier`: the series' backend identifier in decimal.
    QCoro::Task<Credits> getTvSerieCredits(QString identifier);
    QCoro::Task<TvShowSeasonInfo> getTvSerieSeasonInfo(Channel channel, std::int64_t serieId,
                                                       std::int64_t seasonNumber);

    // The numbered episode channels named exactly `name` across all playlists. Fails with the
    // database's error.
    QCoro::Task<GroupedEpisodes> getEpisodes(QString name);

    // The cache keys: channel ids as upper-case UUID text, numbers in decimal.
    static std::string channelKey(const Channel& channel);
    static std::string seasonKey(const Channel& channel, std::int64_t serieId, std::int64_t seasonNumber);

    // How fetches reach the log and the reporter: cut when the store goes, since the app destroys
    // both soon after and a fetch may still be under way then. Main thread only.
    struct FetchReporting {
        platform::logging::LogCenter* log = nullptr;
        const platform::logging::ErrorReporter* errorReporter = nullptr;
    };

private:
    AsyncDatabase& m_database;
    std::shared_ptr<const TVKAPI::MovieService> m_movieService;
    std::shared_ptr<platform::cache::ObjectCache<MovieInfo>> m_movieInfoCache;
    std::shared_ptr<platform::cache::ObjectCache<Credits>> m_movieCreditsCache;
    std::shared_ptr<platform::cache::ObjectCache<TvShowInfo>> m_tvshowInfoCache;
    std::shared_ptr<platform::cache::ObjectCache<TvShowSeasonInfo>> m_tvshowSeasonInfoCache;
    std::shared_ptr<platform::cache::ObjectCache<Credits>> m_tvshowCreditsCache;
    std::shared_ptr<AsyncBackend> m_backend;
    std::shared_ptr<FetchReporting> m_reporting;
    // Cache reads and writes (the disk level syncs each write). Shared with running operations,
    // which finish even when the store goes first.
    std::shared_ptr<QThreadPool> m_cacheIo;
};

// The flag of a country code: every Unicode scalar of the text shifted by 127397, so that A to Z
// become the regional indicator symbols; results that are no Unicode scalar are dropped. Nothing is
// checked or changed otherwise. The empty text for an absent or empty code.
QString flagEmoji(const std::optional<QString>& countryCode);
