/*
 * Turns a parsed playlist into the section and channel records for one write. Sections are
 * converted one by one on the calling thread, and channels go into a flat list that up to
 * maximumThreads threads fill by index range. firstChannel maps each section to the start of its
 * channels, so a thread given any range finds its section by binary search. After the threads
 * join, handOutIdsInOrder sorts the channel ids so that they rise with position in the list,
 * whichever thread made them.
 */
#include "app/Stores/PlaylistStoreBatch.hpp"

#include "app/Models/ChannelIdSource.hpp"
#include "app/Models/ChannelRecordFromParser.hpp"
#include "app/Models/RecordConversion.hpp"
#include "app/Models/Section.hpp"

#include <algorithm>
#include <thread>

namespace {

// Below this many channels one thread converts them all.
constexpr std::size_t parallelThreshold = 20000;
constexpr std::size_t maximumThreads = 8;

} // namespace

PlaylistStoreBatch PlaylistStoreBatch::convert(const std::vector<TVKParser::ParserSection>& parsed,
                                               const TVKDB::Uuid& playlistId) {
    PlaylistStoreBatch batch;
    batch.sections.reserve(parsed.size());
    std::vector<TVKDB::Uuid> sectionIds;
    sectionIds.reserve(parsed.size());
    // Where each section's channels start in the flat channel list.
    std::vector<std::size_t> firstChannel;
    firstChannel.reserve(parsed.size());
    std::size_t channelCount = 0;

    const auto owner = RecordConversion::uuid(playlistId);
    for (const auto& parsedSection : parsed) {
        auto section = Section::fromParser(parsedSection);
        section.playlistId = owner;
        batch.sections.push_back(section.toDao());
        sectionIds.push_back(batch.sections.back().id);
        firstChannel.push_back(channelCount);
        channelCount += parsedSection.channels.size();
    }

    // Each channel's conversion is independent of the others and lands in its own slot, so ranges
    // of the list convert on several threads with the same result as one pass.
    batch.channels.resize(channelCount);
    const auto convertRange = [&](std::size_t begin, std::size_t end) {
        if (begin >= end) {
            return;
        }
        // For example, with firstChannel {0, 3, 3, 7} and begin 5, upper_bound finds 7 at index 3,
        // and minus one gives section 2. An empty section shares its start with the next one, and
        // upper_bound passes over it.
        auto section = static_cast<std::size_t>(
            std::upper_bound(firstChannel.begin(), firstChannel.end(), begin) - firstChannel.begin() - 1);
        for (std::size_t index = begin; index < end; ++index) {
            // A while loop rather than an if, so that runs of empty sections are stepped over.
            while (index >= firstChannel[section] + parsed[section].channels.size()) {
                ++section;
            }
            batch.channels[index] =
                ChannelRecordFromParser::make(parsed[section].channels[index - firstChannel[section]],
                                              ChannelIdSource::next(), sectionIds[section]);
        }
    };

    // hardware_concurrency may report 0; the clamp raises that to 1, which takes the single-thread
    // path.
    const auto threads =
        channelCount < parallelThreshold
            ? std::size_t{1}
            : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, maximumThreads);
    if (threads == 1) {
        convertRange(0, channelCount);
    } else {
        // For example, 50,000 channels on 8 threads give a share of 6,250. Thread t takes [t*6250,
        // (t+1)*6250), and the calling thread takes the first range. min turns ranges past the end
        // into empty ones.
        const auto share = (channelCount + threads - 1) / threads;
        // jthread joins on destruction, so every range is finished when workers leaves scope at
        // the end of the else block.
        std::vector<std::jthread> workers;
        workers.reserve(threads - 1);
        for (std::size_t t = 1; t < threads; ++t) {
            workers.emplace_back(convertRange, t * share, std::min(channelCount, (t + 1) * share));
        }
        convertRange(0, std::min(channelCount, share));
    }
    handOutIdsInOrder(batch.channels);
    return batch;
}

void PlaylistStoreBatch::handOutIdsInOrder(std::vector<TVKDB::ChannelDao>& channels) {
    std::vector<TVKDB::Uuid> ids;
    ids.reserve(channels.size());
    for (const auto& channel : channels) {
        ids.push_back(channel.id);
    }
    // The set of ids is unchanged; only their order follows list position, lowest first.
    std::sort(ids.begin(), ids.end());
    for (std::size_t i = 0; i < channels.size(); ++i) {
        channels[i].id = ids[i];
    }
}
