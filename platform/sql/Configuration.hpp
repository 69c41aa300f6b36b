#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform::sql {

class Database;

// How connections are opened. Every connection gets foreign-key enforcement (when on), the Unicode
// case-insensitive collation, the busy timeout, and then the setup steps in order.
struct Configuration {
    bool foreignKeysEnabled = true;
    // Run on every new connection, after the layer's own settings (a statement trace, for example).
    std::vector<std::function<void(Database&)>> setupSteps;
    // Reader connections of a pool, opened on demand.
    std::size_t maximumReaderCount = 5;
    // The page cache of the writer (and of a serial connection), in KiB; SQLite's default when absent.
    // Large imports in one transaction spill to the log much less with a bigger cache.
    std::optional<std::int64_t> writerCacheSizeKiB;
    // The page size, in bytes, of a file that the writer (or a serial connection) creates; SQLite's
    // default when absent. A file that exists keeps its own. Larger pages make the large batch writes
    // cheaper: fewer pages to split and to log per row.
    std::optional<int> newFilePageSize;
    // How long SQLite itself waits for a lock held by another process before it reports SQLITE_BUSY.
    std::chrono::milliseconds busyTimeout{5000};
};

} // namespace platform::sql
