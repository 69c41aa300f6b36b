// The parse of M3UPlusParser: a producer thread and consumer threads shape the blocks of the file, then
// the sequencer builds every channel in its place in a second parallel pass.
#include "parser/BlockScan.hpp"
#include "parser/BlockSequencer.hpp"
#include "parser/FileBlockReader.hpp"
#include "parser/M3UPlusParser.hpp"
#include "parser/Text.hpp"

#include <algorithm>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace TVKParser {

namespace {

// Keeps the first failure of any thread of a parse.
class FirstFailure {
public:
    void record(std::exception_ptr failure) {
        std::lock_guard lock(m_mutex);
        if (!m_failure) {
            m_failure = std::move(failure);
        }
    }
    void rethrowIfAny() const {
        std::lock_guard lock(m_mutex);
        if (m_failure) {
            std::rethrow_exception(m_failure);
        }
    }

private:
    mutable std::mutex m_mutex;
    std::exception_ptr m_failure;
};

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept {
        return std::hash<std::string_view>{}(name);
    }
};

} // namespace

std::vector<ParserSection> M3UPlusParser::parse(const std::filesystem::path& file) const {
    ChannelQueue queue(m_consumerCount + 1);
    ChannelSection collector;
    BlockSequencer sequencer(*this, collector);
    FirstFailure failure;
    {
        std::vector<std::jthread> threads;
        threads.reserve(m_consumerCount + 1);
        // Whichever thread fails first cancels the queue, so that nobody waits for the others.
        auto guarded = [&failure, &queue](auto work) {
            return [&failure, &queue, work] {
                try {
                    work();
                } catch (...) {
                    failure.record(std::current_exception());
                    queue.cancel();
                }
            };
        };
        try {
            threads.emplace_back(guarded([this, &file, &queue] { produceLines(file, queue); }));
            for (std::size_t i = 0; i < m_consumerCount; ++i) {
                threads.emplace_back(guarded([this, &queue, &sequencer] { consumeLines(queue, sequencer); }));
            }
        } catch (...) {
            queue.cancel();
            throw;
        }
    } // joins every thread
    failure.rethrowIfAny();
    const std::size_t workers =
        std::min<std::size_t>(m_consumerCount, std::max(1U, std::thread::hardware_concurrency()));
    return sequencer.finish(file, workers);
}

void M3UPlusParser::produceLines(const std::filesystem::path& file, ChannelQueue& queue) const {
    FileBlockReader reader(file, m_readChunkSize);
    for (std::size_t sequence = 0;; ++sequence) {
        ChannelQueue::Batch batch{sequence, queue.reusableBlock()};
        if (!reader.next(batch.lines)) {
            break;
        }
        if (!queue.append(std::move(batch))) {
            return; // cancelled
        }
    }
    queue.finish();
}

void M3UPlusParser::consumeLines(ChannelQueue& queue, BlockSequencer& sequencer) const {
    while (auto batch = queue.removeFirst()) {
        BlockShape shape = shapeBlock(batch->lines.view());
        shape.offset = batch->lines.offset();
        queue.recycle(std::move(batch->lines));
        sequencer.add(batch->sequence, std::move(shape));
    }
}

BlockShape M3UPlusParser::shapeBlock(std::string_view lines) const {
    BlockShape shape;
    // Most blocks hold whole pairs: one channel for every two lines.
    shape.sectionOf.reserve(static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n')) / 2 + 1);
    std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> sectionIndex;
    std::string sectionName;
    const BlockScan scan = scanBlock(
        lines, [&shape](std::string_view line) { shape.head.emplace_back(line); },
        [&](std::string_view line1, std::string_view, std::int64_t order) {
            if (!sectionNameOf(line1, sectionName)) {
                return; // a first line without text makes no channel
            }
            auto [section, added] =
                sectionIndex.try_emplace(sectionName, static_cast<std::uint32_t>(shape.sections.size()));
            if (added) {
                shape.sections.push_back({sectionName, order, 0});
            }
            ++shape.sections[section->second].channelCount;
            shape.sectionOf.push_back(section->second);
        });
    shape.hasEntryLine = scan.hasEntryLine;
    shape.pairCount = scan.pairCount;
    shape.pending = scan.pending;
    shape.size = lines.size();
    return shape;
}

} // namespace TVKParser
