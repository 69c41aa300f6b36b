/*
 * A bounded first-in first-out queue of numbered batches under one mutex. append() waits on
 * m_notFull for room and removeFirst() waits on m_notEmpty for a batch, and each wakes the other
 * side after changing the queue. finish() only lets consumers drain what is left. cancel() empties
 * the queue and wakes both sides, so every waiting call returns at once. Spare block storage is
 * kept beside the queue.
 */
#include "parser/ChannelQueue.hpp"

#include <algorithm>

namespace TVKParser {

// A capacity of 0 becomes 1, or append() would wait forever.
ChannelQueue::ChannelQueue(std::size_t capacity)
    : m_capacity(std::max<std::size_t>(capacity, 1)) {}

bool ChannelQueue::append(Batch batch) {
    std::unique_lock lock(m_mutex);
    m_notFull.wait(lock, [this] { return m_isCancelled || m_queue.size() < m_capacity; });
    if (m_isCancelled) {
        return false;
    }
    m_queue.push_back(std::move(batch));
    lock.unlock();
    m_notEmpty.notify_one();
    return true;
}

std::optional<ChannelQueue::Batch> ChannelQueue::removeFirst() {
    std::unique_lock lock(m_mutex);
    // The producer appends its last batch before it finishes, so an empty finished queue is drained.
    m_notEmpty.wait(lock, [this] { return m_isCancelled || m_isFinished || !m_queue.empty(); });
    // Cancelling drops queued batches, so consumers stop even when batches remain.
    if (m_isCancelled || m_queue.empty()) {
        return std::nullopt;
    }
    Batch batch = std::move(m_queue.front());
    m_queue.pop_front();
    lock.unlock();
    m_notFull.notify_one();
    return batch;
}

void ChannelQueue::finish() {
    {
        std::lock_guard lock(m_mutex);
        m_isFinished = true;
    }
    m_notEmpty.notify_all();
}

void ChannelQueue::cancel() {
    {
        std::lock_guard lock(m_mutex);
        m_isCancelled = true;
        m_queue.clear();
    }
    m_notEmpty.notify_all();
    m_notFull.notify_all();
}

void ChannelQueue::recycle(FileBlockReader::Block block) {
    std::lock_guard lock(m_mutex);
    // Storage beyond the capacity is freed, which bounds the memory kept.
    if (m_spare.size() < m_capacity) {
        m_spare.push_back(std::move(block));
    }
}

FileBlockReader::Block ChannelQueue::reusableBlock() {
    std::lock_guard lock(m_mutex);
    if (m_spare.empty()) {
        return {};
    }
    FileBlockReader::Block block = std::move(m_spare.back());
    m_spare.pop_back();
    return block;
}

bool ChannelQueue::isFinished() const {
    std::lock_guard lock(m_mutex);
    return m_isFinished;
}

bool ChannelQueue::isCancelled() const {
    std::lock_guard lock(m_mutex);
    return m_isCancelled;
}

} // namespace TVKParser
