/*
 * Answers film and series information from a disk-backed object cache when it can, asking the film
 * service only on a miss and storing each answer before returning it. Every public fetch builds a
 * request and a key and hands them, with a FetchContext, to cachedFetch, which awaits lookUp, the
 * backend call and the cache write in turn; cache work runs on the two-thread cacheIo pool.
 * Fetches share the pool, backend, service, caches and FetchReporting through shared pointers, and
 * the destructor blanks FetchReporting so later logging and reporting are skipped. Episode lists
 * come from the database, sorted and grouped by season.
 */
#include "app/Stores/MovieInfoStore.hpp"

#include "app/Async/RunOnPool.hpp"
#include "app/Stores/ObjectCacheLookup.hpp"
#include "database/ChannelDao.hpp"
#include "platform/cache/CacheError.hpp"
#include "platform/cache/ObjectCache.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using platform::cache::CacheError;
using platform::cache::Expiry;
using platform::cache::ObjectCache;
using platform::logging::LogLevel;
using platform::logging::SourceLocation;

namespace {

constexpr const char* sourceFile = "Stores/MovieInfoStore";

// Returns a shared pointer because fetches capture the cache and may still be writing to it after
// the store is gone.
template <typename Model>
std::shared_ptr<ObjectCache<Model>> makeCache(const char* name, const std::filesystem::path& folder) {
    // No expiry and no limits: entries stay until their files are gone.
    const platform::cache::DiskConfig disk{name, folder, Expiry::never(), 0};
    const platform::cache::MemoryConfig memory{Expiry::never(), 0, 0};
    return std::make_shared<ObjectCache<Model>>(disk, memory);
}

// The steps of a cached fetch that the season lookup writes to the debug log.
enum class FetchStep { lookingUp, cached, requesting };
using FetchLog = std::function<void(FetchStep)>;

// Everything a fetch needs, held by value so that a running fetch does not depend on the store.
// (Every co_await below awaits a named task: g++ 12 can destroy the temporaries of a co_await
// expression twice.)
struct FetchContext {
    std::shared_ptr<QThreadPool> cacheIo;
    std::shared_ptr<AsyncBackend> backend;
    // Points at the store's own FetchReporting, so every fetch still holding it sees the
    // destructor's reset.
    std::shared_ptr<const MovieInfoStore::FetchReporting> reporting;
    const char* operation;
};

// Only these two kinds count as an unreadable entry; any other CacheError is rethrown from the
// lookup and fails the fetch.
bool isUnreadableEntry(const CacheError& error) {
    return error.kind() == CacheError::Kind::undecodable || error.kind() == CacheError::Kind::keyMismatch;
}

// objectIfPresent, except that an entry that cannot be read (left by an older format, or damaged) is
// reported, removed and taken as a miss, so that it is fetched again instead of failing for ever.
template <typename Model>
QCoro::Task<std::optional<Model>> lookUp(FetchContext context, std::shared_ptr<ObjectCache<Model>> cache,
                                         std::string key) {
    // co_await may not appear inside a catch handler, so the error is copied out here, and the
    // report and the removal happen after the try block.
    std::optional<CacheError> unreadable;
    try {
        auto lookup = objectIfPresent(*context.cacheIo, cache, key);
        co_return co_await std::move(lookup);
    } catch (const CacheError& error) {
        if (!isUnreadableEntry(error)) {
            throw;
        }
        unreadable = error;
    }
    if (const auto* reporter = context.reporting->errorReporter) {
        reporter->report(*unreadable,
                         "reading cached entry of \"" + cache->storage().name() + "\": ", context.operation,
                         sourceFile, __LINE__);
    }
    // The cache and key are captured by value; after the removal the caller treats the key as a
    // miss and requests it again.
    auto removal = runOnPool(*context.cacheIo, [cache, key] { cache->removeObject(key); });
    co_await std::move(removal);
    co_return std::nullopt;
}

template <typename Model, typename Request>
QCoro::Task<Model> cachedFetch(FetchContext context, std::shared_ptr<ObjectCache<Model>> cache,
                               std::string key, Request request, FetchLog log = {}) {
    if (log) {
        log(FetchStep::lookingUp);
    }
    auto lookup = lookUp(context, cache, key);
    if (auto cached = co_await std::move(lookup)) {
        if (log) {
            log(FetchStep::cached);
        }
        co_return std::move(*cached);
    }
    if (log) {
        log(FetchStep::requesting);
    }
    // A failed request throws out of this coroutine before anything is written, so a failure is
    // never cached and the next call asks again.
    auto call = context.backend->call(std::move(request));
    const auto record = co_await std::move(call);
    Model model = Model::fromDto(record);
    // The model is answered only once it is stored.
    auto write =
        runOnPool(*context.cacheIo, [cache, model, key] { cache->setObject(model, key, Expiry::never()); });
    co_await std::move(write);
    co_return model;
}

std::string decimal(std::int64_t value) {
    return std::to_string(value);
}

} // namespace

MovieInfoStore::MovieInfoStore(AsyncDatabase& database,
                               std::shared_ptr<const TVKAPI::MovieService> movieService,
                               std::shared_ptr<AsyncBackend> backend,
                               const std::filesystem::path& cachesFolder, platform::logging::LogCenter& log,
                               const platform::logging::ErrorReporter& errorReporter, QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_movieService(std::move(movieService))
    , m_backend(std::move(backend))
    , m_reporting(std::make_shared<FetchReporting>(FetchReporting{&log, &errorReporter}))
    , m_cacheIo(std::make_shared<QThreadPool>()) {
    m_cacheIo->setMaxThreadCount(2);
    m_movieInfoCache = makeCache<MovieInfo>(movieInfoCacheName, cachesFolder);
    m_tvshowInfoCache = makeCache<TvShowInfo>(tvshowInfoCacheName, cachesFolder);
    m_tvshowSeasonInfoCache = makeCache<TvShowSeasonInfo>(tvshowSeasonInfoCacheName, cachesFolder);
    m_tvshowCreditsCache = makeCache<Credits>(tvshowCreditsCacheName, cachesFolder);
    m_movieCreditsCache = makeCache<Credits>(movieCreditsCacheName, cachesFolder);
}

// Resets the shared FetchReporting in place rather than the pointer, so fetches holding it see a
// null log and reporter and skip both.
MovieInfoStore::~MovieInfoStore() {
    *m_reporting = FetchReporting{};
}

std::string MovieInfoStore::channelKey(const Channel& channel) {
    // Braces are dropped and hex digits upper-cased, so QUuid text such as {0a1b...} becomes
    // 0A1B...
    return channel.id.toString(QUuid::WithoutBraces).toUpper().toStdString();
}

std::string MovieInfoStore::seasonKey(const Channel& channel, std::int64_t serieId,
                                      std::int64_t seasonNumber) {
    // For example, channel key K, serie 1399 and season 2 give "K-1399-2": one entry per channel,
    // series and season.
    return channelKey(channel) + "-" + decimal(serieId) + "-" + decimal(seasonNumber);
}

QCoro::Task<MovieInfo> MovieInfoStore::getMovieInfo(Channel channel) {
    TVKAPI::GetMovieInfoRequest request;
    // Only the name goes into the request, but the key is the channel id, so two channels with the
    // same name are fetched and stored apart.
    request.name = channel.name.toStdString();
    return cachedFetch(FetchContext{m_cacheIo, m_backend, m_reporting, "getMovieInfo(for:)"},
                       m_movieInfoCache, channelKey(channel),
                       [service = m_movieService, request] { return service->getMovieInfo(request); });
}

QCoro::Task<Credits> MovieInfoStore::getMovieCredits(QString identifier) {
    // The identifier text is both request id and key, unchanged: "42" and "042" are separate
    // entries.
    const TVKAPI::GetCreditsRequest request{identifier.toStdString(), std::nullopt};
    return cachedFetch(FetchContext{m_cacheIo, m_backend, m_reporting, "getMovieCredits(for:)"},
                       m_movieCreditsCache, request.id,
                       [service = m_movieService, request] { return service->getMovieCredits(request); });
}

QCoro::Task<TvShowInfo> MovieInfoStore::getTvSerieInfo(Channel channel) {
    TVKAPI::GetMovieInfoRequest request;
    request.name = channel.name.toStdString();
    // A missing season or episode number asks for 1. The key is the channel id alone, so later
    // calls get whatever season and episode the first fetch used.
    request.season = decimal(channel.seasonNumber.value_or(1));
    request.episode = decimal(channel.episodeNumber.value_or(1));
    return cachedFetch(FetchContext{m_cacheIo, m_backend, m_reporting, "getTvSerieInfo(for:)"},
                       m_tvshowInfoCache, channelKey(channel),
                       [service = m_movieService, request] { return service->getTvShowInfo(request); });
}

QCoro::Task<Credits> MovieInfoStore::getTvSerieCredits(QString identifier) {
    const TVKAPI::GetCreditsRequest request{identifier.toStdString(), std::nullopt};
    return cachedFetch(FetchContext{m_cacheIo, m_backend, m_reporting, "getTvSerieCredits(for:)"},
                       m_tvshowCreditsCache, request.id,
                       [service = m_movieService, request] { return service->getTvShowCredits(request); });
}

QCoro::Task<TvShowSeasonInfo> MovieInfoStore::getTvSerieSeasonInfo(Channel channel, std::int64_t serieId,
                                                                   std::int64_t seasonNumber) {
    // Static, so the log lambda below can use it without capturing it.
    static constexpr const char* operation = "getTvSerieSeasonInfo(with:serieId:seasonNumber:)";
    TVKAPI::GetTvShowSeasonInfoRequest request;
    request.serieId = decimal(serieId);
    request.season = decimal(seasonNumber);
    request.episode = decimal(channel.episodeNumber.value_or(1));

    FetchLog log = [reporting = std::shared_ptr<const FetchReporting>(m_reporting),
                    subject = channel.name.toStdString() + " with serieId " + decimal(serieId) +
                              " and seasonSnumer " + decimal(seasonNumber)](FetchStep step) {
        auto* logCenter = reporting->log;
        // Skips both a gone store (null log) and a log that filters out debug, before any message
        // text is built.
        if (!logCenter || !logCenter->allows(LogLevel::debug)) {
            return;
        }
        switch (step) {
        case FetchStep::lookingUp:
            logCenter->log(LogLevel::debug, "getting tv serie info for " + subject,
                           SourceLocation{sourceFile, operation, __LINE__});
            break;
        case FetchStep::cached:
            logCenter->log(LogLevel::debug, "getting cached tv serie info for " + subject,
                           SourceLocation{sourceFile, operation, __LINE__});
            break;
        case FetchStep::requesting:
            logCenter->log(LogLevel::debug, "requesting tv serie info for " + subject,
                           SourceLocation{sourceFile, operation, __LINE__});
            break;
        }
    };
    return cachedFetch(
        FetchContext{m_cacheIo, m_backend, m_reporting, operation}, m_tvshowSeasonInfoCache,
        seasonKey(channel, serieId, seasonNumber),
        [service = m_movieService, request] { return service->getTvShowSeasonInfo(request); },
        std::move(log));
}

QCoro::Task<MovieInfoStore::GroupedEpisodes> MovieInfoStore::getEpisodes(QString name) {
    // Rows lacking a season or an episode number are dropped inside the read, which lets the sort
    // and grouping below dereference both optionals.
    auto read = m_database.read([name = name.toStdString()](platform::sql::Database& database) {
        std::vector<Channel> numbered;
        for (const auto& row : TVKDB::ChannelDao::episodes(database, name)) {
            if (row.seasonNumber && row.episodeNumber) {
                numbered.push_back(Channel::fromDao(row));
            }
        }
        return numbered;
    });
    auto channels = co_await std::move(read);
    // Stable: equal numbers (one series in two playlists) keep the query's order.
    std::stable_sort(channels.begin(), channels.end(), [](const Channel& left, const Channel& right) {
        return std::pair(*left.seasonNumber, *left.episodeNumber) <
               std::pair(*right.seasonNumber, *right.episodeNumber);
    });
    GroupedEpisodes grouped;
    // tsl::ordered_map keeps insertion order and the channels arrive sorted, so seasons iterate in
    // ascending order and each list keeps episode order.
    for (auto& channel : channels) {
        grouped[*channel.seasonNumber].push_back(std::move(channel));
    }
    co_return grouped;
}

QString flagEmoji(const std::optional<QString>& countryCode) {
    if (!countryCode || countryCode->isEmpty()) {
        return {};
    }
    // The offset from 'A' (U+0041) to the regional indicator symbol letter A (U+1F1E6).
    constexpr char32_t offset = 127397;
    QString flag;
    // For "FR": F (U+0046) becomes U+1F1EB and R (U+0052) becomes U+1F1F7, a regional indicator
    // pair.
    for (const auto scalar : countryCode->toUcs4()) {
        const char32_t shifted = static_cast<char32_t>(scalar) + offset;
        // A scalar above U+F0E5A would pass U+10FFFF once shifted, so it is skipped; the other
        // scalars are appended.
        if (shifted > 0x10FFFF || (shifted >= 0xD800 && shifted <= 0xDFFF)) {
            continue;
        }
        flag.append(QString::fromUcs4(&shifted, 1));
    }
    return flag;
}
