#include "app/Stores/ChunkedChannelGrouping.hpp"

ChunkedChannelGrouping::ChunkedChannelGrouping(platform::sql::Cancellation cancellation,
                                               Conversion conversion)
    : m_cancellation(std::move(cancellation))
    , m_conversion(std::move(conversion)) {}

ChunkedChannelGrouping::~ChunkedChannelGrouping() {
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_pending.clear();
    }
    m_wake.notify_all();
}

void ChunkedChannelGrouping::add(std::vector<TVKDB::ChannelDao> rows) {
    m_cancellation.throwIfCancelled();
    {
        std::lock_guard lock(m_mutex);
        if (m_failure) {
            std::rethrow_exception(m_failure);
        }
        m_pending.emplace_back(m_converted.size(), std::move(rows));
        m_converted.emplace_back();
    }
    // One helper more with each chunk after the first, up to the converting threads.
    if (m_converted.size() > 1 && m_helpers.size() < ChannelsStoreConversion::convertingThreads) {
        m_helpers.emplace_back([this] { convertPending(); });
    }
    m_wake.notify_one();
}

GroupedChannels ChunkedChannelGrouping::finish() {
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_wake.notify_all();
    convertPending();
    for (auto& helper : m_helpers) {
        helper.join();
    }
    if (m_failure) {
        std::rethrow_exception(m_failure);
    }
    m_cancellation.throwIfCancelled();
    return std::move(m_grouped);
}

// Takes chunks until none is left and no more will come.
void ChunkedChannelGrouping::convertPending() {
    for (;;) {
        Chunk chunk;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_pending.empty() || m_closed; });
            if (m_pending.empty()) {
                return;
            }
            chunk = std::move(m_pending.front());
            m_pending.pop_front();
        }
        try {
            convert(std::move(chunk));
        } catch (...) {
            fail(std::current_exception());
        }
    }
}

void ChunkedChannelGrouping::convert(Chunk chunk) {
    auto channels = m_conversion(chunk.second, m_cancellation);
    // The rows are freed here, on the converting thread, not on the read's.
    chunk.second = {};
    {
        std::lock_guard lock(m_mutex);
        m_converted[chunk.first] = std::move(channels);
        if (m_appending) {
            return;
        }
        m_appending = true;
    }
    appendReadyChunks();
}

// Appends, in order, every converted chunk whose predecessors have all been appended; the thread that
// comes here is the only one appending until it leaves.
void ChunkedChannelGrouping::appendReadyChunks() {
    for (;;) {
        std::vector<Channel> channels;
        {
            std::lock_guard lock(m_mutex);
            // finish() reports a failure or the cancellation; appending stops for both.
            if (m_failure || m_cancellation.isCancelled() || m_appended == m_converted.size() ||
                !m_converted[m_appended]) {
                m_appending = false;
                return;
            }
            channels = std::move(*m_converted[m_appended]);
            m_converted[m_appended].reset();
            ++m_appended;
        }
        for (auto& channel : channels) {
            m_grouped[channel.channelType].push_back(std::move(channel));
        }
    }
}

void ChunkedChannelGrouping::fail(std::exception_ptr failure) {
    std::lock_guard lock(m_mutex);
    if (!m_failure) {
        m_failure = std::move(failure);
    }
    m_pending.clear();
}
