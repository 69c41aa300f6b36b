#pragma once

#include "app/Async/RunOnPool.hpp"
#include "database/AppDatabase.hpp"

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
