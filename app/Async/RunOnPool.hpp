#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <exception>
#include <memory>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>
#include <type_traits>
#include <utility>

// Runs `work` on a thread of `pool` and resumes the awaiting coroutine on its own thread (the
// main thread for stores). An exception thrown by `work` arrives in the coroutine with its own
// type, because the promise carries the exception_ptr itself.
template <typename Work>
auto runOnPool(QThreadPool& pool, Work work) -> QCoro::Task<std::invoke_result_t<Work&>> {
    using Result = std::invoke_result_t<Work&>;
    auto promise = std::make_shared<QPromise<Result>>();
    auto future = promise->future();
    promise->start();
    pool.start([promise, work = std::make_shared<Work>(std::move(work))] {
        try {
            if constexpr (std::is_void_v<Result>) {
                (*work)();
            } else {
                promise->addResult((*work)());
            }
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    if constexpr (std::is_void_v<Result>) {
        co_await future;
    } else {
        co_return co_await future;
    }
}
