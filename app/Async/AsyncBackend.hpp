#pragma once

#include "app/Async/RunOnPool.hpp"

#include <QThreadPool>

// Backend calls (blocking HTTP transfers of TVKAPI) on worker threads, awaited as coroutines that
// resume on the caller's thread and fail with the call's own exception.
class AsyncBackend {
public:
    explicit AsyncBackend(int threads = 4);
    ~AsyncBackend();
    AsyncBackend(const AsyncBackend&) = delete;
    AsyncBackend& operator=(const AsyncBackend&) = delete;

    template <typename Call>
    auto call(Call call) {
        return runOnPool(m_pool, std::move(call));
    }

private:
    QThreadPool m_pool;
};
