#pragma once

#include "app/Models/Channel.hpp"
#include "app/Stores/ChannelsStoreConversion.hpp"
#include "app/Stores/ChannelsStoreGrouping.hpp"
#include "database/ChannelDao.hpp"
#include "platform/sql/Cancellation.hpp"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

// The channels of a listing that a read hands on in chunks, grouped by type in the order of the rows.
// From the second chunk on, a few threads convert the chunks while the query still runs, and each
// converted chunk joins its lists as soon as those before it have: a long answer is ready soon after
// its last row, and its rows never lie whole in memory twice. A short answer (one chunk) is converted
// on the read's own thread. A cancelled token stops the conversion (platform::sql::ReadCancelled).
// add() and finish() belong to one thread; the destructor stops and joins the helpers.
class ChunkedChannelGrouping {
public:
    static constexpr std::size_t chunkSize = 2048;
    // How one chunk's rows become channels, asking the token as it goes.
    using Conversion = std::function<std::vector<Channel>(const std::vector<TVKDB::ChannelDao>&,
                                                          const platform::sql::Cancellation&)>;

    explicit ChunkedChannelGrouping(platform::sql::Cancellation cancellation = {},
                                    Conversion conversion = ChannelsStoreConversion::channelsOf);
    ~ChunkedChannelGrouping();
    ChunkedChannelGrouping(const ChunkedChannelGrouping&) = delete;
    ChunkedChannelGrouping& operator=(const ChunkedChannelGrouping&) = delete;

    // Throws the cancellation, or a helper's failure, as soon as it is known.
    void add(std::vector<TVKDB::ChannelDao> rows);
    // Waits for the conversions and returns the lists; call once, after the last add().
    GroupedChannels finish();

private:
    using Chunk = std::pair<std::size_t, std::vector<TVKDB::ChannelDao>>;

    void convertPending();
    void convert(Chunk chunk);
    void appendReadyChunks();
    void fail(std::exception_ptr failure);

    platform::sql::Cancellation m_cancellation;
    Conversion m_conversion;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Chunk> m_pending;
    // Converted chunks waiting for those before them, by chunk number.
    std::vector<std::optional<std::vector<Channel>>> m_converted;
    // How many chunks have joined the lists, and whether a thread is appending them now: only that
    // thread touches m_grouped until finish().
    std::size_t m_appended = 0;
    bool m_appending = false;
    GroupedChannels m_grouped;
    std::exception_ptr m_failure;
    bool m_closed = false;
    // Last: the helpers are joined before the rest goes.
    std::vector<std::jthread> m_helpers;
};
