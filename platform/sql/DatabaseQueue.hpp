#pragma once

#include "platform/sql/AccessGate.hpp"
#include "platform/sql/BarrierWrites.hpp"
#include "platform/sql/Configuration.hpp"
#include "platform/sql/Database.hpp"
#include "platform/sql/DatabaseWriter.hpp"

#include <memory>
#include <mutex>
#include <string>

namespace platform::sql {

// One serial connection: every access, read or write, runs alone. With the default path the database
// lives in memory and disappears with the queue. Thread-safe. The destructor waits for scheduled barrier
// writes.
class DatabaseQueue final : public DatabaseWriter {
public:
    explicit DatabaseQueue(std::string path = ":memory:", Configuration configuration = {});
    ~DatabaseQueue() override;

    void asyncBarrierWriteWithoutTransaction(std::function<void(Database&)> work) override;

protected:
    void readAccess(const std::function<void(Database&)>& work, const Cancellation& cancellation) override;
    void writeAccess(const std::function<void(Database&)>& work, bool inTransaction) override;
    void barrierAccess(const std::function<void(Database&)>& work) override;

private:
    AccessGate m_gate;
    std::mutex m_mutex;
    std::unique_ptr<Database> m_database;

    // Last, so that it joins the scheduled barrier writes before the connection closes.
    BarrierWrites m_barriers;
};

} // namespace platform::sql
