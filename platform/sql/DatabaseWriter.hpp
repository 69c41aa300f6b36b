#pragma once

#include "platform/sql/Cancellation.hpp"
#include "platform/sql/Database.hpp"

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform::sql {

// The accesses to one database: a pool (one writer, concurrent readers) or a queue (one serial
// connection). Thread-safe: any thread may call any access; writes are serialised, reads of a pool run
// concurrently with each other and with the write. Accesses are not reentrant: never open one access
// from inside another on the same thread.
class DatabaseWriter {
public:
    virtual ~DatabaseWriter() = default;

    // Runs the closure on a read-only connection inside one read transaction (a consistent snapshot) and
    // returns its value; an exception of the closure reaches the caller unchanged.
    template <class F>
    auto read(F&& body) -> std::invoke_result_t<F, Database&> {
        return run(std::forward<F>(body), [this](auto& work) { readAccess(work, Cancellation()); });
    }

    // The same read, stopped by the token: not started when it is cancelled before a connection is
    // free, interrupted when it is cancelled while a statement runs. Either way it throws ReadCancelled,
    // as it does when the closure throws it itself (Cancellation::throwIfCancelled() between steps of
    // its own work); the connection goes back ready for the next read.
    template <class F>
    auto read(const Cancellation& cancellation, F&& body) -> std::invoke_result_t<F, Database&> {
        return run(std::forward<F>(body),
                   [this, &cancellation](auto& work) { readAccess(work, cancellation); });
    }

    // Runs the closure in one transaction on the writer: commits when it returns, rolls back and rethrows
    // the closure's own exception when it throws.
    template <class F>
    auto write(F&& body) -> std::invoke_result_t<F, Database&> {
        return run(std::forward<F>(body), [this](auto& work) { writeAccess(work, true); });
    }

    // Runs the closure on the writer outside any transaction (the closure manages its own).
    template <class F>
    auto writeWithoutTransaction(F&& body) -> std::invoke_result_t<F, Database&> {
        return run(std::forward<F>(body), [this](auto& work) { writeAccess(work, false); });
    }

    // Like writeWithoutTransaction, but no read or write overlaps it: it waits for running reads, and
    // accesses scheduled after it wait for it.
    template <class F>
    auto barrierWriteWithoutTransaction(F&& body) -> std::invoke_result_t<F, Database&> {
        return run(std::forward<F>(body), [this](auto& work) { barrierAccess(work); });
    }

    // Schedules a barrier write and returns at once: every access scheduled after this call waits for it.
    // The work runs on a thread that the writer owns and joins when it is destroyed; it must not throw.
    virtual void asyncBarrierWriteWithoutTransaction(std::function<void(Database&)> work) = 0;

protected:
    virtual void readAccess(const std::function<void(Database&)>& work, const Cancellation& cancellation) = 0;
    virtual void writeAccess(const std::function<void(Database&)>& work, bool inTransaction) = 0;
    virtual void barrierAccess(const std::function<void(Database&)>& work) = 0;

    // The transaction rule of write(), for implementations.
    static void runInTransaction(Database& database, const std::function<void(Database&)>& work,
                                 const char* beginStatement);
    // The rule of a read for implementations: one read transaction whose statements the token can
    // interrupt; an interruption by the token ends it as ReadCancelled.
    static void runRead(Database& database, const std::function<void(Database&)>& work,
                        const Cancellation& cancellation);

private:
    template <class F, class Access>
    static auto run(F&& body, Access&& access) -> std::invoke_result_t<F, Database&> {
        using Result = std::invoke_result_t<F, Database&>;
        if constexpr (std::is_void_v<Result>) {
            std::function<void(Database&)> work = [&body](Database& db) {
                std::invoke(body, db);
            };
            access(work);
        } else {
            std::optional<Result> result;
            std::function<void(Database&)> work = [&body, &result](Database& db) {
                result.emplace(std::invoke(body, db));
            };
            access(work);
            return std::move(*result);
        }
    }
};

} // namespace platform::sql
