#pragma once

#include "app/Models/Channel.hpp"
#include "app/Stores/ChannelsStoreGrouping.hpp"
#include "database/ChannelDao.hpp"
#include "platform/sql/Cancellation.hpp"

#include <vector>

// The channels of the rows a listing read, made on the read's thread. Both ask the token every
// thousand rows or so and throw platform::sql::ReadCancelled once it is cancelled: a superseded list
// stops converting too.
namespace ChannelsStoreConversion {

// Answers at least this long are converted by several threads at once.
inline constexpr std::size_t rowsConvertedTogether = 16384;
inline constexpr std::size_t convertingThreads = 4;

// Channel::fromDao of each row, in order.
std::vector<Channel> channelsOf(const std::vector<TVKDB::ChannelDao>& rows,
                                const platform::sql::Cancellation& cancellation = {});

// The same as ChannelsStoreGrouping::byOccurrence(channelsOf(rows)), with each channel made straight
// in its place in lists sized beforehand: a long answer is written once, by a few threads at once,
// and never copied.
GroupedChannels groupedByOccurrence(const std::vector<TVKDB::ChannelDao>& rows,
                                    const platform::sql::Cancellation& cancellation = {});

} // namespace ChannelsStoreConversion
