#pragma once

#include "platform/sql/AccessGate.hpp"
#include "platform/sql/BarrierWrites.hpp"
#include "platform/sql/Configuration.hpp"
#include "platform/sql/Database.hpp"
#include "platform/sql/DatabaseWriter.hpp"
#include "platform/sql/WalCheckpointer.hpp"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::sql {

// A database file in write-ahead-log mode with one writer connection and up to
// configuration.maximumReaderCount reader connections, opened on demand. Reads run concurrently with
// each other and with the write. Once a commit leaves the log at 1,000 pages or more, a checkpointer of
// its own copies it into the file, off the writer's path. Thread-safe. The destructor waits for
// scheduled barrier writes.
class DatabasePool final : public DatabaseWriter {
public:
    // Opens the writer at once (creating the file) and switches the file to WAL; throws DatabaseError.
    DatabasePool(std::string path, Configuration configuration = {});
    ~DatabasePool() override;

    const std::string& path() const noexcept { return m_path; }
    std::size_t checkpointCount() const { return m_checkpointer.completedCount(); }

    // The log size, in pages, at which a commit asks for a checkpoint (SQLite's own default).
    static constexpr int checkpointPages = 1000;

    void asyncBarrierWriteWithoutTransaction(std::function<void(Database&)> work) override;

protected:
    void readAccess(const std::function<void(Database&)>& work, const Cancellation& cancellation) override;
    void writeAccess(const std::function<void(Database&)>& work, bool inTransaction) override;
    void barrierAccess(const std::function<void(Database&)>& work) override;

private:
    std::unique_ptr<Database> takeReader();
    void returnReader(std::unique_ptr<Database> reader);

    // Called by SQLite on the writer's thread after each commit, with the log's size in pages.
    static int walCommitted(void* pool, sqlite3* handle, const char* database, int pages);

    std::string m_path;
    Configuration m_configuration;
    // Before the writer, so that it outlives the writer's commit hook.
    WalCheckpointer m_checkpointer;
    AccessGate m_gate;
    std::mutex m_writerMutex;
    std::unique_ptr<Database> m_writer;

    std::mutex m_readersMutex;
    std::condition_variable m_readerReturned;
    std::vector<std::unique_ptr<Database>> m_idleReaders;
    std::size_t m_openReaders = 0;

    // Last, so that it joins the scheduled barrier writes before the connections close.
    BarrierWrites m_barriers;
};

} // namespace platform::sql
