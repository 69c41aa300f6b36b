#pragma once

#include "platform/sql/AccessGate.hpp"
#include "platform/sql/BarrierWrites.hpp"
#include "platform/sql/Configuration.hpp"
#include "platform/sql/Database.hpp"
#include "platform/sql/DatabaseWriter.hpp"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::sql {

// A database file in write-ahead-log mode with one writer connection and up to
// configuration.maximumReaderCount reader connections, opened on demand. Reads run concurrently with
// each other and with the write. Thread-safe. The destructor waits for scheduled barrier writes.
class DatabasePool final : public DatabaseWriter {
public:
    // Opens the writer at once (creating the file) and switches the file to WAL; throws DatabaseError.
    DatabasePool(std::string path, Configuration configuration = {});
    ~DatabasePool() override;

    const std::string& path() const noexcept { return m_path; }

    void asyncBarrierWriteWithoutTransaction(std::function<void(Database&)> work) override;

protected:
    void readAccess(const std::function<void(Database&)>& work) override;
    void writeAccess(const std::function<void(Database&)>& work, bool inTransaction) override;
    void barrierAccess(const std::function<void(Database&)>& work) override;

private:
    std::unique_ptr<Database> takeReader();
    void returnReader(std::unique_ptr<Database> reader);

    std::string m_path;
    Configuration m_configuration;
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
