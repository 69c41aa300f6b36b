// The channels made from a listing's rows on the read's thread, whole or chunk by chunk as the read
// hands them on: the same as converting and grouping one by one, for short answers and for long ones
// converted by several threads, and stopped by a cancelled token.
#include "app/Stores/ChannelsStoreConversion.hpp"
#include "app/Stores/ChunkedChannelGrouping.hpp"
#include "platform/sql/ReadCancelled.hpp"

#include <gtest/gtest.h>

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
        ChunkedChannelGrouping grouping(token);
        addInChunks(grouping, read, ChunkedChannelGrouping::chunkSize);
        token.cancel();
        EXPECT_THROW(grouping.finish(), platform::sql::ReadCancelled);
    }
}

// A read that fails half-way never finishes its grouping: the helpers must stop and go with it.
TEST(ChunkedChannelGrouping, OneDroppedUnfinishedStopsItsHelpers) {
    const auto read = rows(ChunkedChannelGrouping::chunkSize * 16);
    for (int round = 0; round < 20; ++round) {
        ChunkedChannelGrouping grouping;
        addInChunks(grouping, read, ChunkedChannelGrouping::chunkSize / 4);
    }
}

} // namespace
