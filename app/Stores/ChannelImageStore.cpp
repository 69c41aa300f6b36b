/*
 * Implements the logo store on an ObjectCache kept on disk and in memory. Every read and write is
 * sent to a one-thread pool through runOnPool and awaited from the main thread. Each lambda
 * captures the cache pointer, the key and the clock by value, so the queued work does not depend
 * on the store itself. The cache keeps expiry dates without enforcing them. getLogo applies them
 * only to refused records, and notFoundExpiry supplies a date fourteen days ahead.
 */
#include "app/Stores/ChannelImageStore.hpp"

#include "app/Async/RunOnPool.hpp"
#include "platform/cache/CacheError.hpp"
#include "platform/cache/ObjectCache.hpp"

#include <chrono>
#include <stdexcept>
#include <string>

using platform::cache::Expiry;

namespace {

constexpr const char* placeholderKey = "ext";

std::shared_ptr<platform::cache::ObjectCache<ChannelLogo>> makeCache(const std::filesystem::path& folder,
                                                                     const ChannelImageStore::Clock& now) {
    try {
        // No limits, default expiry never; reads serve expired records (the store decides).
        return std::make_shared<platform::cache::ObjectCache<ChannelLogo>>(
            platform::cache::DiskConfig{ChannelImageStore::cacheName, folder, Expiry::never(), 0},
            platform::cache::MemoryConfig{Expiry::never(), 0, 0}, platform::cache::ExpiryPolicy::keepExpired,
            now);
    } catch (const platform::cache::CacheError& error) {
        // Rethrown as runtime_error with this file's name and the line in its text, so the store's
        // constructor fails with a message that points here.
        throw std::runtime_error("ChannelImageStore:" + std::to_string(__LINE__) +
                                 ": cannot create the logo cache: " + error.what());
    }
}

Expiry::TimePoint timePoint(const QDateTime& date) {
    // Anything below a millisecond is dropped, which is all the precision QDateTime keeps.
    return Expiry::TimePoint(std::chrono::milliseconds(date.toMSecsSinceEpoch()));
}

} // namespace

ChannelImageStore::ChannelImageStore(const std::filesystem::path& cachesFolder, Clock now, QObject* parent)
    : QObject(parent)
    , m_now(now ? std::move(now) : Clock([] { return std::chrono::system_clock::now(); }))
    , m_cache(makeCache(cachesFolder, m_now))
    , m_queue(std::make_shared<QThreadPool>()) {
    // With one thread the pool acts as a serial queue: work runs in the order it was queued, so a
    // getLogo queued after a setLogo for the same key sees the new record.
    m_queue->setMaxThreadCount(1);
}

ChannelImageStore::~ChannelImageStore() = default;

QString ChannelImageStore::key(const Channel& channel) {
    // Live channels are keyed by their indexable name, and every other type by its name.
    return channel.channelType == TVKDB::ChannelType::live ? channel.indexableName : channel.name;
}

bool ChannelImageStore::isCached(const Channel& channel) {
    // Only a live channel with the placeholder as indexable name is left out; a non-live channel
    // whose name happens to equal the placeholder is still cached.
    return !(channel.channelType == TVKDB::ChannelType::live && channel.indexableName == placeholderKey);
}

QCoro::Task<std::optional<ChannelLogo>> ChannelImageStore::getLogo(Channel channel) {
    // The frame keeps the queue (and the work the cache), so that a read outlives the store; the
    // queue is released here on the main thread, never by its own worker.
    const auto queue = m_queue;
    auto read = runOnPool(*queue,
                          [cache = m_cache, entryKey = key(channel).toStdString(),
                           now = m_now]() -> std::optional<ChannelLogo> {
                              auto stored = cache->storedObjectIfPresent(entryKey);
                              if (!stored) {
                                  return std::nullopt;
                              }
                              // One outage must not blank a picture for ever: a refusal is only kept until
                              // its date.
                              if (stored->object.state == ChannelLogoState::notFound && stored->expiry &&
                                  Expiry::isExpired(stored->expiry, now())) {
                                  return std::nullopt;
                              }
                              return stored->object;
                          });
    co_return co_await std::move(read);
}

QCoro::Task<> ChannelImageStore::setLogo(ChannelLogo logo, Channel channel, std::optional<QDateTime> expiry) {
    // No date means Expiry::never, the same default the cache was built with.
    const auto entryExpiry = expiry ? Expiry::date(timePoint(*expiry)) : Expiry::never();
    const auto queue = m_queue;
    auto write =
        runOnPool(*queue, [cache = m_cache, entryKey = key(channel).toStdString(), logo = std::move(logo),
                           entryExpiry] { cache->setObject(logo, entryKey, entryExpiry); });
    co_await std::move(write);
}

QDateTime ChannelImageStore::notFoundExpiry() const {
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_now().time_since_epoch()).count();
    // addDays counts calendar days in local time, so across a daylight-saving change the span is
    // not exactly 14 × 24 hours.
    return QDateTime::fromMSecsSinceEpoch(now).addDays(14);
}
