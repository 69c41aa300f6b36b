#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>
#include <type_traits>
#include <utility>
#include <variant>

// Runs `work` on a thread of `pool` and resumes the awaiting coroutine on its own thread (the
// main thread for stores). An exception thrown by `work` arrives in the coroutine with its own
// type, because the promise carries the exception_ptr itself. The value travels beside the future
// and is moved out, never copied: a future hands out copies, and a list of 200,000 channels copied
// on the main thread would stall it.
template <typename Work>
auto runOnPool(QThreadPool& pool, Work work) -> QCoro::Task<std::invoke_result_t<Work&>> {
    using Result = std::invoke_result_t<Work&>;
    struct Outcome {
        QPromise<void> promise;
        std::conditional_t<std::is_void_v<Result>, std::monostate, std::optional<Result>> value;
    };
    auto outcome = std::make_shared<Outcome>();
    auto future = outcome->promise.future();
    outcome->promise.start();
    pool.start([outcome, work = std::make_shared<Work>(std::move(work))] {
        try {
            if constexpr (std::is_void_v<Result>) {
                (*work)();
            } else {
                outcome->value.emplace((*work)());
            }
        } catch (...) {
            outcome->promise.setException(std::current_exception());
        }
        // Finishing publishes the value to the awaiting thread.
        outcome->promise.finish();
    });
    co_await future;
    if constexpr (!std::is_void_v<Result>) {
        co_return std::move(*outcome->value);
    }
}
