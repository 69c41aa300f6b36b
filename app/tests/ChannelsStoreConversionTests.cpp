// The channels made from a listing's rows on the read's thread, whole or chunk by chunk as the read
// hands them on: the same as converting and grouping one by one, for short answers and for long ones
// converted by several threads, and stopped by a cancelled token.
#include "app/Stores/ChannelsStoreConversion.hpp"
#include "app/Stores/ChunkedChannelGrouping.hpp"
#include "platform/sql/ReadCancelled.hpp"

#include <QScopeGuard>
#include <chrono>
#include <condition_variable>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using TVKDB::ChannelType;

// Rows of the three types mixed unevenly, with addresses that the conversion parses.
std::vector<TVKDB::ChannelDao> rows(std::size_t count) {
    std::vector<TVKDB::ChannelDao> result;
    for (std::size_t index = 0; index < count; ++index) {
        TVKDB::ChannelDao row;
        row.id = TVKDB::Uuid::random();
        row.order = std::int64_t(index);
        row.name = "Channel " + std::to_string(index);
        row.nameRaw = row.name;
        row.url = "http://streams.invalid/" + std::to_string(index) + ".ts";
        row.logoUrl = "http://logos.invalid/" + std::to_string(index) + ".png";
        row.sectionId = TVKDB::Uuid::random();
        row.channelType = index % 7 == 0    ? ChannelType::vod
                          : index % 11 == 0 ? ChannelType::tvSerie
                                            : ChannelType::live;
        row.isLocked.value = index % 5 == 0;
        result.push_back(std::move(row));
    }
    return result;
}

TEST(ChannelsStoreConversion, GroupingInPlaceGivesWhatConvertingThenGroupingGives) {
    for (const std::size_t count :
         {std::size_t(0), std::size_t(1), std::size_t(13), ChannelsStoreConversion::rowsConvertedTogether - 1,
          ChannelsStoreConversion::rowsConvertedTogether * 2 + 5}) {
        SCOPED_TRACE(count);
        const auto read = rows(count);
        const auto expected = ChannelsStoreGrouping::byOccurrence(ChannelsStoreConversion::channelsOf(read));
        EXPECT_EQ(ChannelsStoreConversion::groupedByOccurrence(read), expected);
    }
}

TEST(ChannelsStoreConversion, ACancelledTokenStopsTheConversion) {
    const auto token = platform::sql::Cancellation::make();
    token.cancel();
    for (const std::size_t count : {std::size_t(3), ChannelsStoreConversion::rowsConvertedTogether * 2}) {
        SCOPED_TRACE(count);
        const auto read = rows(count);
        EXPECT_THROW(ChannelsStoreConversion::groupedByOccurrence(read, token), platform::sql::ReadCancelled);
        EXPECT_THROW(ChannelsStoreConversion::channelsOf(read, token), platform::sql::ReadCancelled);
    }
}

// The rows handed to a chunked grouping `chunkSize` at a time.
void addInChunks(ChunkedChannelGrouping& grouping, const std::vector<TVKDB::ChannelDao>& rows,
                 std::size_t chunkSize) {
    for (std::size_t first = 0; first < rows.size(); first += chunkSize) {
        const auto end = rows.begin() + std::ptrdiff_t(std::min(rows.size(), first + chunkSize));
        grouping.add({rows.begin() + std::ptrdiff_t(first), end});
    }
}

// The real conversion, held at its start until the test lets it go: the chunks that the helpers have
// taken are still to be converted when the test acts. Counts the calls that came in and the chunks
// converted whole. Its state outlives it in the conversions handed out, should a helper outlive a
// failed test.
class HeldConversion {
public:
    ChunkedChannelGrouping::Conversion conversion() const {
        return [state = m_state](const std::vector<TVKDB::ChannelDao>& rows,
                                 const platform::sql::Cancellation& token) {
            {
                std::unique_lock lock(state->mutex);
                ++state->entered;
                state->changed.notify_all();
                state->changed.wait(lock, [&] { return state->letGo; });
            }
            auto channels = ChannelsStoreConversion::channelsOf(rows, token);
            std::lock_guard lock(state->mutex);
            ++state->converted;
            state->changed.notify_all();
            return channels;
        };
    }
    // Wait until that many conversions are held, or converted; a deadlock fails instead of hanging.
    bool waitHeld(int count) const {
        return waitFor([&] { return m_state->entered >= count; });
    }
    bool waitConverted(int count) const {
        return waitFor([&] { return m_state->converted >= count; });
    }
    void letGo() const {
        std::lock_guard lock(m_state->mutex);
        m_state->letGo = true;
        m_state->changed.notify_all();
    }
    int converted() const {
        std::lock_guard lock(m_state->mutex);
        return m_state->converted;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        int entered = 0;
        int converted = 0;
        bool letGo = false;
    };

    template <typename Condition>
    bool waitFor(Condition condition) const {
        std::unique_lock lock(m_state->mutex);
        return m_state->changed.wait_for(lock, std::chrono::seconds(30), condition);
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

TEST(ChunkedChannelGrouping, GivesWhatConvertingThenGroupingGives) {
    constexpr auto chunk = ChunkedChannelGrouping::chunkSize;
    const std::vector<std::pair<std::size_t, std::size_t>> cases{
        {0, chunk}, {1, chunk}, {13, 5}, {chunk, chunk}, {chunk * 5 + 7, chunk}, {3000, 1}};
    for (const auto& [count, chunkSize] : cases) {
        SCOPED_TRACE(testing::Message() << count << " rows in chunks of " << chunkSize);
        const auto read = rows(count);
        ChunkedChannelGrouping grouping;
        addInChunks(grouping, read, chunkSize);
        EXPECT_EQ(grouping.finish(),
                  ChannelsStoreGrouping::byOccurrence(ChannelsStoreConversion::channelsOf(read)));
    }
}

TEST(ChunkedChannelGrouping, ACancelledTokenStopsIt) {
    const auto read = rows(ChunkedChannelGrouping::chunkSize * 8);
    {
        SCOPED_TRACE("cancelled before the first chunk");
        const auto token = platform::sql::Cancellation::make();
        token.cancel();
        ChunkedChannelGrouping grouping(token);
        EXPECT_THROW(grouping.add(read), platform::sql::ReadCancelled);
    }
    {
        SCOPED_TRACE("cancelled while the helpers convert");
        const auto token = platform::sql::Cancellation::make();
        HeldConversion held;
        ChunkedChannelGrouping grouping(token, held.conversion());
        // Let go before the grouping goes, which waits for its helpers.
        const auto letGo = qScopeGuard([&] { held.letGo(); });
        addInChunks(grouping, read, ChunkedChannelGrouping::chunkSize);
        // Every helper holds a chunk of its own; the others wait.
        ASSERT_TRUE(held.waitHeld(int(ChannelsStoreConversion::convertingThreads)));
        token.cancel();
        held.letGo();
        EXPECT_THROW(grouping.finish(), platform::sql::ReadCancelled);
        EXPECT_EQ(held.converted(), 0) << "a chunk was converted whole after the cancellation";
    }
}

// A read that fails half-way never finishes its grouping: the helpers must stop and go with it, both
// those converting a chunk when it goes and those waiting for one.
TEST(ChunkedChannelGrouping, OneDroppedUnfinishedStopsItsHelpers) {
    const auto read = rows(ChunkedChannelGrouping::chunkSize * 16);
    for (const bool whileConverting : {true, false}) {
        SCOPED_TRACE(whileConverting ? "dropped while its helpers convert, with chunks waiting"
                                     : "dropped while its helpers wait for chunks");
        HeldConversion held;
        auto grouping =
            std::make_unique<ChunkedChannelGrouping>(platform::sql::Cancellation{}, held.conversion());
        const auto letGo = qScopeGuard([&] { held.letGo(); });
        const auto chunkSize = ChunkedChannelGrouping::chunkSize / 4;
        addInChunks(*grouping, read, chunkSize);
        const auto chunks = int((read.size() + chunkSize - 1) / chunkSize);
        if (whileConverting) {
            ASSERT_TRUE(held.waitHeld(int(ChannelsStoreConversion::convertingThreads)));
        } else {
            held.letGo();
            ASSERT_TRUE(held.waitConverted(chunks));
        }
        // Dropped on a thread of its own, so that helpers that never stop fail the test instead of
        // hanging it.
        auto dropped = std::make_shared<std::promise<void>>();
        auto done = dropped->get_future();
        std::thread([grouping = std::move(grouping), dropped]() mutable {
            grouping.reset();
            dropped->set_value();
        }).detach();
        held.letGo();
        EXPECT_TRUE(done.wait_for(std::chrono::seconds(30)) == std::future_status::ready)
            << "the drop waits for helpers that never stop";
    }
}

} // namespace
