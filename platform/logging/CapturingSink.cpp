/*
 * Collects log records in memory: write appends under a mutex, and records and texts return
 * copies, so readers never see a vector that another thread is changing.
 */
#include "platform/logging/CapturingSink.hpp"

namespace platform::logging {

void CapturingSink::write(const LogRecord& record) {
    std::lock_guard lock(m_mutex);
    m_records.push_back(record);
}

std::vector<LogRecord> CapturingSink::records() const {
    std::lock_guard lock(m_mutex);
    return m_records;
}

std::vector<std::string> CapturingSink::texts() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> texts;
    for (const auto& record : m_records) {
        texts.push_back(record.text);
    }
    return texts;
}

// Drops everything collected so far, so a test can check only what a later step logs.
void CapturingSink::clear() {
    std::lock_guard lock(m_mutex);
    m_records.clear();
}

} // namespace platform::logging
