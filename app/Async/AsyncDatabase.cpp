/*
 * Clamps readers to at least one thread, keeps writes on one, and joins both pools on destruction.
 */
#include "app/Async/AsyncDatabase.hpp"

AsyncDatabase::AsyncDatabase(TVKDB::AppDatabase database, int readerThreads)
    : m_database(std::move(database)) {
    m_readers.setMaxThreadCount(std::max(1, readerThreads));
    m_writer.setMaxThreadCount(1);
}

AsyncDatabase::~AsyncDatabase() {
    m_readers.waitForDone();
    m_writer.waitForDone();
}
