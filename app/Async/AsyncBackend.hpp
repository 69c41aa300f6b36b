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

    // Waits for the calls under way. A coroutine may keep the backend past its owner, but the owner
    // that goes waits here, so that no transfer runs on after it.
    void waitForCalls() { m_pool.waitForDone(); }

private:
    QThreadPool m_pool;
};
