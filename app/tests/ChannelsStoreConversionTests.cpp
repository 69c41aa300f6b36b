// The channels made from a listing's rows on the read's thread: the same as converting and grouping
// one by one, for short answers and for long ones converted by several threads, and stopped by a
// cancelled token.
#include "app/Stores/ChannelsStoreConversion.hpp"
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

} // namespace
