#include "parser/BlockSequencer.hpp"

#include "parser/BlockScan.hpp"
#include "parser/FileBlockReader.hpp"
#include "parser/M3UPlusParser.hpp"
#include "parser/OnThreads.hpp"
#include "parser/Prefault.hpp"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace TVKParser {

namespace {

[[noreturn]] void fileChanged() {
    throw std::runtime_error("the playlist file changed while it was parsed");
}

} // namespace

BlockSequencer::BlockSequencer(const M3UPlusParser& parser, ChannelSection& collector)
    : m_parser(parser)
    , m_collector(collector) {}

void BlockSequencer::add(std::size_t sequence, BlockShape shape) {
    std::unique_lock lock(m_mutex);
    m_waiting.emplace(sequence, std::move(shape));
    if (m_joining) {
        return; // the joining thread picks it up when its turn comes
    }
    m_joining = true;
    for (;;) {
        const auto next = m_waiting.find(m_next);
        if (next == m_waiting.end()) {
            break;
        }
        BlockShape ready = std::move(next->second);
        m_waiting.erase(next);
        ++m_next;
        lock.unlock();
        try {
            join(ready);
        } catch (...) {
            lock.lock();
            m_joining = false;
            throw;
        }
        lock.lock();
    }
    m_joining = false;
}

void BlockSequencer::join(BlockShape& shape) {
    // Lines before the block's first entry line continue the previous block's pairing.
    for (auto& line : shape.head) {
        if (!m_started) {
            continue;
        }
        if (m_pending.empty()) {
            m_pending = std::move(line);
            continue;
        }
        std::string sectionName;
        if (auto channel = m_parser.makeChannel(m_pending, line, m_nextOrder, sectionName)) {
            const std::size_t section = m_collector.sectionIndex(sectionName, m_nextOrder);
            m_joined.push_back({section, takePlace(section, 1), std::move(*channel)});
        }
        ++m_nextOrder;
        m_pending.clear();
    }
    if (!shape.hasEntryLine) {
        return;
    }
    // The block's first entry line replaced any first line still waiting.
    m_started = true;
    Placement placement;
    placement.offset = shape.offset;
    placement.size = shape.size;
    placement.orderOffset = m_nextOrder;
    for (const auto& section : shape.sections) {
        const std::size_t index = m_collector.sectionIndex(section.name, m_nextOrder + section.firstOrder);
        placement.sectionIndex.push_back(index);
        placement.firstPlace.push_back(takePlace(index, section.channelCount));
    }
    placement.sectionOf = std::move(shape.sectionOf);
    placement.sections = std::move(shape.sections);
    if (!placement.sectionOf.empty()) {
        m_placements.push_back(std::move(placement));
    }
    m_nextOrder += static_cast<std::int64_t>(shape.pairCount);
    m_pending = std::move(shape.pending);
}

std::size_t BlockSequencer::takePlace(std::size_t section, std::size_t count) {
    if (section >= m_sectionSizes.size()) {
        m_sectionSizes.resize(section + 1, 0);
    }
    const std::size_t place = m_sectionSizes[section];
    m_sectionSizes[section] += count;
    return place;
}

std::vector<ParserSection> BlockSequencer::finish(const std::filesystem::path& file, std::size_t threads) {
    const FileBlockReader reader(file, 1);
    std::vector<FileBlockReader::Block> buffers(std::max<std::size_t>(threads, 1));
    return finish(reader, buffers);
}

std::vector<ParserSection> BlockSequencer::finish(const FileBlockReader& reader,
                                                  std::span<FileBlockReader::Block> buffers) {
    if (buffers.empty()) {
        throw std::invalid_argument("finishing a parse takes at least one buffer");
    }
    {
        std::lock_guard lock(m_mutex);
        if (!m_waiting.empty()) {
            fileChanged(); // a block is missing: the file ended sooner than a later block said
        }
    }
    std::vector<ParserSection> sections = m_collector.takeValues();
    m_sectionSizes.resize(sections.size(), 0);
    const std::size_t threads = std::clamp<std::size_t>(buffers.size(), 1, m_placements.size() + 1);

    // Every section at its final size, all made by this thread: page faults taken on several threads at
    // once wait for one another and cost far more than the work.
    for (std::size_t s = 0; s < sections.size(); ++s) {
        auto& channels = sections[s].channels;
        channels.reserve(m_sectionSizes[s]);
        prefault(channels.data(), m_sectionSizes[s] * sizeof(ParserChannel));
        channels.resize(m_sectionSizes[s]);
    }
    for (auto& joined : m_joined) {
        sections[joined.section].channels[joined.place] = std::move(joined.channel);
    }

    // Every block read again and its channels built in their places; blocks go to whichever thread is free.
    std::atomic<std::size_t> nextPlacement = 0;
    onThreads(threads, [&](std::size_t worker) {
        for (std::size_t i = nextPlacement++; i < m_placements.size(); i = nextPlacement++) {
            placeChannels(m_placements[i], reader, buffers[worker], sections);
        }
    });
    m_placements.clear();
    m_joined.clear();
    m_sectionSizes.clear();
    return sections;
}

void BlockSequencer::placeChannels(const Placement& placement, const FileBlockReader& reader,
                                   FileBlockReader::Block& block,
                                   std::vector<ParserSection>& sections) const {
    reader.readAt(placement.offset, placement.size, block);
    std::vector<std::size_t> nextPlace = placement.firstPlace;
    std::size_t channel = 0;
    std::string sectionName;
    scanBlock(
        block.view(), [](std::string_view) {},
        [&](std::string_view line1, std::string_view line2, std::int64_t order) {
            if (!M3UPlusParser::makesChannel(line1)) {
                return;
            }
            // The same bytes pair up the same way; anything else means the file changed under us.
            if (channel >= placement.sectionOf.size()) {
                fileChanged();
            }
            const std::uint32_t local = placement.sectionOf[channel++];
            const std::size_t end = placement.firstPlace[local] + placement.sections[local].channelCount;
            if (nextPlace[local] >= end) {
                fileChanged();
            }
            // Built in its place: the section was made at its final size with default channels.
            ParserChannel& made = sections[placement.sectionIndex[local]].channels[nextPlace[local]++];
            m_parser.fillChannel(line1, line2, placement.orderOffset + order, made, sectionName);
            if (sectionName != placement.sections[local].name) {
                fileChanged();
            }
        });
    if (channel != placement.sectionOf.size()) {
        fileChanged();
    }
}

} // namespace TVKParser
