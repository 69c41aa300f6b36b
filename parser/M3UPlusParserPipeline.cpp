// The parse of M3UPlusParser: threads read and shape the blocks of the file, then the sequencer builds
// every channel in its place in a second parallel pass.
#include "parser/BlockScan.hpp"
#include "parser/BlockSequencer.hpp"
#include "parser/FileBlockReader.hpp"
#include "parser/M3UPlusParser.hpp"
#include "parser/OnThreads.hpp"
#include "parser/Text.hpp"

#include <algorithm>
#include <atomic>
#include <limits>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace TVKParser {

namespace {

// The sections of one block by name, in order of first appearance. The last one found is tried first:
// playlists often list a group's channels together.
class SectionTable {
public:
    explicit SectionTable(std::vector<BlockShape::Section>& sections)
        : m_sections(sections) {}

    // The position of the section of that name, added with `order` when new.
    std::uint32_t indexOf(std::string_view name, std::int64_t order) {
        if (m_last < m_sections.size() && m_sections[m_last].name == name) {
            return m_last;
        }
        if (2 * (m_sections.size() + 1) > m_slots.size()) {
            grow();
        }
        const std::size_t hash = std::hash<std::string_view>{}(name);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t entry = m_slots[slot];
            if (entry == 0) {
                m_sections.push_back({std::string(name), order, 0});
                m_hashes.push_back(hash);
                m_slots[slot] = static_cast<std::uint32_t>(m_sections.size());
                return m_last = static_cast<std::uint32_t>(m_sections.size() - 1);
            }
            if (m_hashes[entry - 1] == hash && m_sections[entry - 1].name == name) {
                return m_last = entry - 1;
            }
        }
    }

private:
    void grow() {
        std::vector<std::uint32_t> slots(std::max<std::size_t>(64, 2 * m_slots.size()), 0);
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = 0; i < m_hashes.size(); ++i) {
            std::size_t slot = m_hashes[i] & mask;
            while (slots[slot] != 0) {
                slot = (slot + 1) & mask;
            }
            slots[slot] = static_cast<std::uint32_t>(i + 1);
        }
        m_slots = std::move(slots);
    }

    std::vector<BlockShape::Section>& m_sections;
    std::vector<std::uint32_t> m_slots; // position + 1 of a section, 0 for a free slot
    std::vector<std::size_t> m_hashes;  // of each section's name
    std::uint32_t m_last = std::numeric_limits<std::uint32_t>::max();
};

} // namespace

std::vector<ParserSection> M3UPlusParser::parse(const std::filesystem::path& file) const {
    const FileBlockReader reader(file, m_readChunkSize);
    ChannelSection collector;
    BlockSequencer sequencer(*this, collector);
    // More threads than the hardware runs at once would only take turns.
    const std::size_t threads =
        std::min<std::size_t>(m_consumerCount, std::max(1U, std::thread::hardware_concurrency()));
    // Each thread reads the next chunk of the file itself, the lines that start in it, and shapes them.
    // Their buffers are made ready here, on one thread: page faults taken on several threads at once wait
    // for one another.
    std::vector<FileBlockReader::Block> buffers(threads);
    for (auto& buffer : buffers) {
        reader.prepare(buffer);
    }
    std::atomic<std::uint64_t> nextChunk = 0;
    std::atomic<bool> failed = false;
    onThreads(threads, [&](std::size_t worker) {
        try {
            FileBlockReader::Block& block = buffers[worker];
            while (!failed.load(std::memory_order_relaxed)) {
                const std::uint64_t chunk = nextChunk++;
                if (chunk >= std::numeric_limits<std::uint64_t>::max() / m_readChunkSize) {
                    break;
                }
                const std::uint64_t from = chunk * m_readChunkSize;
                if (!reader.readLinesAt(from, from + m_readChunkSize, block)) {
                    break;
                }
                BlockShape shape = shapeBlock(block.view());
                shape.offset = block.offset();
                sequencer.add(static_cast<std::size_t>(chunk), std::move(shape));
            }
        } catch (...) {
            failed = true; // the others stop at their next chunk
            throw;
        }
    });
    return sequencer.finish(reader, buffers);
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
    SectionTable sections(shape.sections);
    std::string sectionName;
    const BlockScan scan = scanBlock(
        lines, [&shape](std::string_view line) { shape.head.emplace_back(line); },
        [&](std::string_view line1, std::string_view, std::int64_t order) {
            if (!sectionNameOf(line1, sectionName)) {
                return; // a first line without text makes no channel
            }
            const std::uint32_t section = sections.indexOf(sectionName, order);
            ++shape.sections[section].channelCount;
            shape.sectionOf.push_back(section);
        });
    shape.hasEntryLine = scan.hasEntryLine;
    shape.pairCount = scan.pairCount;
    shape.pending = scan.pending;
    shape.size = lines.size();
    return shape;
}

} // namespace TVKParser
