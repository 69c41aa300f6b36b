/*
 * Collects everything the app's logger writes into a capturing sink and hands it out on demand,
 * either as raw records or as "<level> <text>" lines.
 */
#include "RendererLogCapture.hpp"

RendererLogCapture::RendererLogCapture() {
    // An all-ones mask keeps every level, debug included.
    m_log.setLevelMask(~0U);
    m_log.addSink(m_sink);
}

std::vector<platform::logging::LogRecord> RendererLogCapture::takeRecords() {
    // The flush comes first, so records still queued in the log centre reach the sink before it is
    // read.
    m_log.flush();
    auto records = m_sink->records();
    // Clearing the sink means each call returns only the records logged since the previous call.
    m_sink->clear();
    return records;
}

QStringList RendererLogCapture::take() {
    QStringList lines;
    for (const auto& record : takeRecords()) {
        lines.append(
            QString::fromUtf8(platform::logging::levelName(record.level).data(),
                              static_cast<qsizetype>(platform::logging::levelName(record.level).size())) +
            u' ' + QString::fromStdString(record.text));
    }
    return lines;
}
