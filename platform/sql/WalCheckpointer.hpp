#pragma once

#include "platform/sql/Configuration.hpp"
#include "platform/sql/Database.hpp"

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform::sql {

// Copies a database's write-ahead log back into its file on a thread and a connection of its own
// (a passive checkpoint, which never blocks readers or the writer), so that the write that grew the log
// returns without waiting for the copy. Thread-safe; the destructor stops and joins the thread.
class WalCheckpointer {
public:
    WalCheckpointer(std::string path, Configuration configuration);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Wakes the thread; requests made before it gets to run count as one.
    void request();
    // How many checkpoints have run so far.
    std::size_t completedCount() const;

private:
    void run(std::stop_token stop);
    void checkpoint();

    std::string m_path;
    Configuration m_configuration;
    std::unique_ptr<Database> m_connection; // the thread's own, opened on first use
    mutable std::mutex m_mutex;
    std::condition_variable_any m_wake;
    bool m_requested = false;
    std::size_t m_completed = 0;
    // Last: it stops before the rest goes.
    std::jthread m_thread;
};

} // namespace platform::sql
