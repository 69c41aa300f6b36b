#pragma once

#include "parser/FileBlockReader.hpp"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace TVKParser {

// The blocks of lines of a parse waiting for the consumers, first in, first out, numbered in file order
// so that the result can be put back in that order. Bounded: the producer waits while it is full, so a
// fast reader cannot outgrow slow consumers. Consumers hand processed blocks back for reuse.
// Thread-safe; nobody polls: both sides wait on condition variables.
class ChannelQueue {
public:
    struct Batch {
        std::size_t sequence = 0; // 0, 1, 2 … in file order
        FileBlockReader::Block lines;
    };

    explicit ChannelQueue(std::size_t capacity = 8);

    // Waits while the queue is full. False (and the batch dropped) once the queue is cancelled.
    bool append(Batch batch);
    // Waits for a batch. None once the producer has finished and the queue is drained, or once cancelled.
    std::optional<Batch> removeFirst();
    // The producer has appended its last batch.
    void finish();
    // Stops both sides at once: after a failure nobody waits for the rest.
    void cancel();

    bool isFinished() const;
    bool isCancelled() const;

    // Storage of a processed block, kept for the producer's next block.
    void recycle(FileBlockReader::Block block);
    // A recycled block, or a new empty one.
    FileBlockReader::Block reusableBlock();

private:
    const std::size_t m_capacity;
    mutable std::mutex m_mutex;
    std::condition_variable m_notEmpty;
    std::condition_variable m_notFull;
    std::deque<Batch> m_queue;
    std::vector<FileBlockReader::Block> m_spare;
    bool m_isFinished = false;
    bool m_isCancelled = false;
};

} // namespace TVKParser
