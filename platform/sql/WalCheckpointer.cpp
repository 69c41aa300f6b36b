#include "platform/sql/WalCheckpointer.hpp"

#include <sqlite3.h>

namespace platform::sql {

WalCheckpointer::WalCheckpointer(std::string path, Configuration configuration)
    : m_path(std::move(path))
    , m_configuration(std::move(configuration))
    , m_thread([this](std::stop_token stop) { run(std::move(stop)); }) {}

WalCheckpointer::~WalCheckpointer() {
    m_thread.request_stop();
    m_wake.notify_all();
}

void WalCheckpointer::request() {
    {
        std::lock_guard lock(m_mutex);
        m_requested = true;
    }
    m_wake.notify_all();
}

std::size_t WalCheckpointer::completedCount() const {
    std::lock_guard lock(m_mutex);
    return m_completed;
}

void WalCheckpointer::run(std::stop_token stop) {
    std::unique_lock lock(m_mutex);
    while (m_wake.wait(lock, stop, [this] { return m_requested; })) {
        m_requested = false;
        lock.unlock();
        checkpoint();
        lock.lock();
        ++m_completed;
    }
}

void WalCheckpointer::checkpoint() {
    try {
        if (!m_connection) {
            m_connection = std::make_unique<Database>(m_path, m_configuration, Database::Role::reader);
            // A connection takes the file's log mode only when it first reads; before that a checkpoint
            // does nothing.
            m_connection->execute("PRAGMA schema_version");
        }
        // What a passive checkpoint cannot copy now (frames a reader still needs) waits for the next.
        sqlite3_wal_checkpoint_v2(m_connection->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                  nullptr);
    } catch (const std::exception&) {
        // Without a connection the log stays until the next request, or until the last connection
        // closes, which copies it as well.
    }
}

} // namespace platform::sql
