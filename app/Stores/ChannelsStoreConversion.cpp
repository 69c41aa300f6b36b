#include "app/Stores/ChannelsStoreConversion.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <thread>
#include <utility>

namespace ChannelsStoreConversion {

namespace {

constexpr std::size_t rowsBetweenChecks = 1024;

// Runs `convert` over [0, count) in `parts` consecutive ranges, the first on this thread and the
// others on threads of their own, and rethrows the first range's failure once all have ended.
template <typename Convert>
void inParts(std::size_t count, std::size_t parts, const Convert& convert) {
    const auto partSize = (count + parts - 1) / parts;
    std::vector<std::exception_ptr> failures(parts);
    const auto run = [&](std::size_t part) {
        try {
            convert(std::min(count, part * partSize), std::min(count, (part + 1) * partSize));
        } catch (...) {
            failures[part] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (std::size_t part = 1; part < parts; ++part) {
            helpers.emplace_back(run, part);
        }
        run(0);
    }
    for (const auto& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

} // namespace

std::vector<Channel> channelsOf(const std::vector<TVKDB::ChannelDao>& rows,
                                const platform::sql::Cancellation& cancellation) {
    cancellation.throwIfCancelled();
    std::vector<Channel> channels;
    channels.reserve(rows.size());
    for (const auto& row : rows) {
        if (channels.size() % rowsBetweenChecks == rowsBetweenChecks - 1) {
            cancellation.throwIfCancelled();
        }
        channels.push_back(Channel::fromDao(row));
    }
    return channels;
}

GroupedChannels groupedByOccurrence(const std::vector<TVKDB::ChannelDao>& rows,
                                    const platform::sql::Cancellation& cancellation) {
    cancellation.throwIfCancelled();
    // Each row's place in the list of its type.
    std::vector<std::size_t> places(rows.size());
    std::map<TVKDB::ChannelType, std::size_t> counts;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        places[index] = counts[rows[index].channelType]++;
    }
    GroupedChannels grouped;
    for (const auto& [type, count] : counts) {
        grouped[type].resize(count);
    }
    // The threads write distinct places of lists that no longer grow.
    const auto convert = [&](std::size_t first, std::size_t end) {
        for (auto index = first; index < end; ++index) {
            if ((index - first) % rowsBetweenChecks == rowsBetweenChecks - 1) {
                cancellation.throwIfCancelled();
            }
            grouped.find(rows[index].channelType)->second[places[index]] = Channel::fromDao(rows[index]);
        }
    };
    inParts(rows.size(), rows.size() < rowsConvertedTogether ? 1 : convertingThreads, convert);
    return grouped;
}

} // namespace ChannelsStoreConversion
