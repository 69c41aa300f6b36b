#pragma once

#include "app/Async/RunOnPool.hpp"
#include "database/AppDatabase.hpp"
#include "platform/sql/Cancellation.hpp"

#include <QThreadPool>
#include <memory>

// The app's side of the database: reads run on a pool of reader threads (concurrently, as the
// database's readers allow), writes on one writer thread, each awaited as a coroutine that resumes
// on the caller's thread and fails with the database's own exception. The pools are owned and
// joined here; the database itself is shared.
class AsyncDatabase {
public:
    explicit AsyncDatabase(TVKDB::AppDatabase database, int readerThreads = 4);
    ~AsyncDatabase();
    AsyncDatabase(const AsyncDatabase&) = delete;
    AsyncDatabase& operator=(const AsyncDatabase&) = delete;

    const TVKDB::AppDatabase& database() const noexcept { return m_database; }

    // `body` takes a platform::sql::Database& and returns the read's value.
    template <typename Body>
    auto read(Body body) {
        return runOnPool(m_readers, [database = m_database, body = std::move(body)]() mutable {
            return database.read(body);
        });
    }

    // The same read, stopped by the token (platform::sql::ReadCancelled): not run when it is cancelled
    // while it waits for a reader thread or connection, interrupted when it is cancelled while its
    // query runs. `body` can ask the token itself between steps of its own work.
    template <typename Body>
    auto read(platform::sql::Cancellation cancellation, Body body) {
        return runOnPool(m_readers, [database = m_database, cancellation = std::move(cancellation),
                                     body = std::move(body)]() mutable {
            return database.dbWriter().read(cancellation, body);
        });
    }

    // One transaction: committed when `body` returns, rolled back when it throws.
    template <typename Body>
    auto write(Body body) {
        return runOnPool(m_writer, [database = m_database, body = std::move(body)]() mutable {
            return database.write(body);
        });
    }

private:
    TVKDB::AppDatabase m_database;
    QThreadPool m_readers;
    QThreadPool m_writer;
};
