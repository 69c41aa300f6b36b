#pragma once

#include "app/Async/RunOnPool.hpp"
#include "platform/cache/ObjectCache.hpp"

#include <QThreadPool>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <string>
#include <utility>

// The app's lookup on its object caches: the cached value, or absent when the key has no entry
// (a file gone from the caches folder included). Every other failure, an entry that cannot be read
// or decoded among them, is thrown as platform::cache::CacheError. The read runs on `pool`, since
// it may reach the disk, and the caller resumes on its own thread.
template <typename T>
QCoro::Task<std::optional<T>>
objectIfPresent(QThreadPool& pool, std::shared_ptr<platform::cache::ObjectCache<T>> cache, std::string key) {
    // A named task: g++ 12 can destroy the temporaries of a co_await expression twice.
    auto read = runOnPool(
        pool, [cache = std::move(cache), key = std::move(key)] { return cache->objectIfPresent(key); });
    co_return co_await std::move(read);
}
