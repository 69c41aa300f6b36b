/*
 * Tests the pieces the playlist store builds on. PlaylistStoreBatch::convert flattens parsed
 * sections into section and channel records with fresh ids. PlaylistStoreRecords::save writes one
 * playlist row into an empty database and rejects clashes with other playlists. PlaylistStoreError
 * is checked for equality, hashing and messages. The batch tests check order, links between
 * records and the form of the generated ids, on inputs from empty up to one hundred thousand
 * channels. The records tests read the table back after each save to see exactly what was written.
 */
#include "app/Models/RecordConversion.hpp"
#include "app/Stores/PlaylistStoreBatch.hpp"
#include "app/Stores/PlaylistStoreError.hpp"
#include "app/Stores/PlaylistStoreRecords.hpp"
#include "database/AppDatabase.hpp"
#include "platform/sql/Record.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <unordered_set>

namespace {

// Builds a parser section with the given order, name and channels, moving the name and channel
// list in.
TVKParser::ParserSection section(std::int64_t order, std::string name,
                                 std::vector<TVKParser::ParserChannel> channels) {
    TVKParser::ParserSection parsed;
    parsed.order = order;
    parsed.name = std::move(name);
    parsed.channels = std::move(channels);
    return parsed;
}

// Builds a parser channel whose first argument becomes its guide key and whose address is always
// set.
TVKParser::ParserChannel channel(std::string id, std::string name, std::int64_t order, std::string url) {
    TVKParser::ParserChannel parsed(std::move(id), std::move(name), order);
    parsed.url = std::move(url);
    return parsed;
}

TEST(PlaylistStoreBatch, KeepsTheParsersOrderAndLinksEveryRecord) {
    const auto playlistId = TVKDB::Uuid::random();
    // Section orders are out of sequence, so the assertions show that sections keep their vector
    // position rather than being sorted by order. The empty section shows that a section still
    // gets a record with no channels.
    const std::vector<TVKParser::ParserSection> parsed{
        section(1, "Sports",
                {channel("s1", "Sport One", 1, "http://s/1.ts"), channel("", "Match", 4, "http://s/m.mp4")}),
        section(0, "News", {channel("n1", "News", 0, "http://s/n.ts")}),
        section(2, "Empty", {}),
    };
    const auto batch = PlaylistStoreBatch::convert(parsed, playlistId);

    ASSERT_EQ(batch.sections.size(), 3u);
    EXPECT_EQ(batch.sections[0].name, "Sports");
    EXPECT_EQ(batch.sections[0].order, 1);
    EXPECT_EQ(batch.sections[1].name, "News");
    EXPECT_EQ(batch.sections[2].name, "Empty");
    for (const auto& record : batch.sections) {
        EXPECT_EQ(record.playlistId, playlistId);
        EXPECT_FALSE(record.isLocked.value.has_value());
    }
    // Channels come out flattened in section order, each linked to the record of the section it
    // came from.
    ASSERT_EQ(batch.channels.size(), 3u);
    EXPECT_EQ(batch.channels[0].name, "Sport One");
    EXPECT_EQ(batch.channels[0].sectionId, batch.sections[0].id);
    EXPECT_EQ(batch.channels[1].channelType, TVKDB::ChannelType::vod);
    // The empty parser key does not matter for a film: its guide key is stored as "avi", like
    // every vod entry.
    EXPECT_EQ(batch.channels[1].indexableName, "avi");
    EXPECT_EQ(batch.channels[1].sectionId, batch.sections[0].id);
    EXPECT_EQ(batch.channels[2].name, "News");
    EXPECT_EQ(batch.channels[2].sectionId, batch.sections[1].id);

    std::unordered_set<TVKDB::Uuid> ids;
    for (const auto& record : batch.sections) {
        ids.insert(record.id);
    }
    for (const auto& record : batch.channels) {
        ids.insert(record.id);
    }
    // Three sections and three channels give six distinct ids, so no section and channel share
    // one.
    EXPECT_EQ(ids.size(), 6u);
}

TEST(PlaylistStoreBatch, ALargePlaylistConvertsAsOnePassWould) {
    // Big enough to be converted on several threads; uneven sections, empty ones between.
    std::vector<TVKParser::ParserSection> parsed;
    std::int64_t order = 0;
    // The sizes sum to 26005 channels. order keeps counting across sections, so each channel's
    // order is unique and a section's order is the running total after its own channels.
    for (const std::size_t size : {std::size_t{1}, std::size_t{0}, std::size_t{17000}, std::size_t{0},
                                   std::size_t{0}, std::size_t{9001}, std::size_t{3}}) {
        std::vector<TVKParser::ParserChannel> channels;
        for (std::size_t i = 0; i < size; ++i, ++order) {
            const auto n = std::to_string(order);
            // Every third order gets an .mp4 address. For example, orders 0, 3 and 6 become vod,
            // while 1, 2 and 4 stay live.
            channels.push_back(channel("tv" + n, "Channel " + n, order,
                                       "http://s/" + n + (order % 3 == 0 ? ".mp4" : ".ts")));
        }
        parsed.push_back(section(order, "Section " + std::to_string(parsed.size()), std::move(channels)));
    }
    const auto batch = PlaylistStoreBatch::convert(parsed, TVKDB::Uuid::random());

    ASSERT_EQ(batch.sections.size(), parsed.size());
    ASSERT_EQ(batch.channels.size(), static_cast<std::size_t>(order));
    // index walks the flat channel list in step with a nested walk of the input. Any reordering or
    // wrongly assigned section from splitting the work then fails at the first channel affected.
    std::size_t index = 0;
    for (std::size_t s = 0; s < parsed.size(); ++s) {
        for (const auto& source : parsed[s].channels) {
            const auto& record = batch.channels[index++];
            ASSERT_EQ(record.order, source.order);
            ASSERT_EQ(record.nameRaw, source.nameRaw);
            ASSERT_EQ(record.sectionId, batch.sections[s].id) << "channel " << source.order;
            ASSERT_EQ(record.channelType,
                      source.order % 3 == 0 ? TVKDB::ChannelType::vod : TVKDB::ChannelType::live);
        }
    }
    std::unordered_set<TVKDB::Uuid> ids;
    for (const auto& record : batch.channels) {
        ids.insert(record.id);
    }
    EXPECT_EQ(ids.size(), batch.channels.size());
    EXPECT_TRUE(std::is_sorted(batch.channels.begin(), batch.channels.end(),
                               [](const auto& a, const auto& b) { return a.id < b.id; }))
        << "ids ascend along the list, so that the table's key index grows at its end";
    for (const auto& record : batch.channels) {
        // In the lowercase form, position 14 is the version digit: eight hex digits, a dash, four
        // more digits and a second dash come before it.
        ASSERT_EQ(record.id.lowercaseString()[14], '4') << "still random (version 4) ids";
    }
}

TEST(PlaylistStoreBatch, HundredThousandChannelIdsAreDistinctRandomVersionFourIds) {
    std::vector<TVKParser::ParserChannel> channels;
    // All channels share key, name and address, so the ids cannot be told apart by content.
    for (std::int64_t order = 0; order < 100000; ++order) {
        channels.push_back(channel("tv", "Channel", order, "http://s/1.ts"));
    }
    const auto batch =
        PlaylistStoreBatch::convert({section(0, "All", std::move(channels))}, TVKDB::Uuid::random());

    ASSERT_EQ(batch.channels.size(), 100000u);
    std::unordered_set<TVKDB::Uuid> ids;
    for (const auto& record : batch.channels) {
        const auto& bytes = record.id.bytes();
        // The high nibble of byte 6 is the UUID version. The top two bits of byte 8 are the
        // variant, binary 10 for RFC 4122 ids.
        ASSERT_EQ(bytes[6] >> 4, 4) << record.id.lowercaseString();
        ASSERT_EQ(bytes[8] >> 6, 2) << "RFC 4122 variant: " << record.id.lowercaseString();
        ids.insert(record.id);
    }
    EXPECT_EQ(ids.size(), batch.channels.size());
    // The section's id must not collide with any channel id either.
    EXPECT_EQ(ids.count(batch.sections.at(0).id), 0u);
    // Random bits vary in every other position: no half of an id is shared by every id.
    std::unordered_set<std::uint8_t> firstBytes;
    std::unordered_set<std::uint8_t> lastBytes;
    for (const auto& record : batch.channels) {
        firstBytes.insert(record.id.bytes()[0]);
        lastBytes.insert(record.id.bytes()[15]);
    }
    // Across 100000 ids, a byte that takes all 256 values shows that neither end of the id is
    // fixed, even though the ids in a batch ascend.
    EXPECT_EQ(firstBytes.size(), 256u);
    EXPECT_EQ(lastBytes.size(), 256u);
}

TEST(PlaylistStoreBatch, NothingParsedGivesNothing) {
    // An empty section list yields no records rather than an error.
    const auto batch = PlaylistStoreBatch::convert({}, TVKDB::Uuid::random());
    EXPECT_TRUE(batch.sections.empty());
    EXPECT_TRUE(batch.channels.empty());
}

class PlaylistStoreRecordsTest : public testing::Test {
protected:
    // Builds a playlist row with a fresh random id in the downloading state. Name, ticket and
    // address are the fields the clash tests vary.
    TVKDB::PlaylistDao record(std::string name, std::optional<std::string> ticket,
                              std::optional<std::string> address) {
        TVKDB::PlaylistDao dao;
        dao.id = TVKDB::Uuid::random();
        dao.name = std::move(name);
        dao.ticketId = std::move(ticket);
        dao.m3uUrl = std::move(address);
        dao.playlistProcessingState = TVKDB::PlaylistProcesingState::downloading;
        return dao;
    }

    std::vector<TVKDB::PlaylistDao> all() {
        // Ordered by name, so comparisons with an expected vector do not depend on the order rows
        // are stored in.
        return database.read([](platform::sql::Database& c) {
            return c.fetchAll<TVKDB::PlaylistDao>("SELECT * FROM DbPlaylist ORDER BY Name");
        });
    }

    void save(const TVKDB::PlaylistDao& dao) {
        // Each save runs in its own write call. The clash test relies on this to see that a
        // throwing save leaves the table as it was.
        database.write([&](platform::sql::Database& c) { PlaylistStoreRecords::save(c, dao); });
    }

    // gtest builds a new fixture object for each test, so each test starts from its own empty
    // database.
    TVKDB::AppDatabase database = TVKDB::AppDatabase::empty();
};

TEST_F(PlaylistStoreRecordsTest, SavingTheSameIdUpdatesEveryColumn) {
    auto dao = record("Home", std::nullopt, "http://h/a.m3u");
    save(dao);
    dao.name = "Renamed";
    dao.ticketId = "T";
    dao.m3uUrl.reset();
    dao.lastRetrieveDate = TVKDB::Date(std::chrono::seconds(1700000000));
    dao.playlistProcessingState = TVKDB::PlaylistProcesingState::none;
    dao.updateFrequency = TVKDB::PlaylistUpdateFrequency::daily;
    dao.localPath = "file:///x.m3u";
    save(dao);
    // Comparing whole records after the second save shows that it replaced the row rather than
    // adding one. The comparison includes the address cleared to null.
    EXPECT_EQ(all(), std::vector<TVKDB::PlaylistDao>{dao});
}

TEST_F(PlaylistStoreRecordsTest, AClashWithAnotherPlaylistFailsAndTouchesNothing) {
    const auto existing = record("Home", "T-1", "http://h/a.m3u");
    save(existing);
    struct Case {
        TVKDB::PlaylistDao dao;
        PlaylistStoreError::Kind kind;
    };
    // Each of the first three cases clashes with the existing row on one field. The last clashes
    // on all three and expects duplicateName, so the name clash is the one reported.
    const std::vector<Case> cases{
        {record("Home", std::nullopt, "http://h/b.m3u"), PlaylistStoreError::Kind::duplicateName},
        {record("Other", "T-1", "http://h/b.m3u"), PlaylistStoreError::Kind::duplicateTicketId},
        {record("Other", std::nullopt, "http://h/a.m3u"), PlaylistStoreError::Kind::duplicateAddress},
        {record("Home", "T-1", "http://h/a.m3u"), PlaylistStoreError::Kind::duplicateName},
    };
    for (const auto& c : cases) {
        try {
            save(c.dao);
            // Reached only if save did not throw. An exception of another type would escape and
            // fail the test.
            ADD_FAILURE() << "saved " << c.dao.name;
        } catch (const PlaylistStoreError& error) {
            EXPECT_EQ(error.kind(), c.kind);
            EXPECT_TRUE(error.isDuplicate());
        }
        // After every rejected save, the table must still hold just the original row.
        EXPECT_EQ(all(), std::vector<TVKDB::PlaylistDao>{existing});
    }
}

TEST_F(PlaylistStoreRecordsTest, AbsentCodesAndAddressesNeverClash) {
    // Two playlists with neither ticket nor address must both be stored: an absent value clashes
    // with nothing.
    save(record("One", std::nullopt, std::nullopt));
    save(record("Two", std::nullopt, std::nullopt));
    EXPECT_EQ(all().size(), 2u);
}

TEST(PlaylistStoreError, IsEquatableAndHashableByCase) {
    EXPECT_EQ(PlaylistStoreError::invalidURL(), PlaylistStoreError::invalidURL());
    EXPECT_FALSE(PlaylistStoreError::invalidURL() == PlaylistStoreError::notFound());
    std::set<std::size_t> hashes;
    for (const auto& error :
         {PlaylistStoreError::invalidURL(), PlaylistStoreError::unsupportedFormat(),
          PlaylistStoreError::notFound(), PlaylistStoreError::duplicateName(),
          PlaylistStoreError::duplicateTicketId(), PlaylistStoreError::duplicateAddress()}) {
        // Six kinds must hash to six different values.
        hashes.insert(std::hash<PlaylistStoreError>{}(error));
    }
    EXPECT_EQ(hashes.size(), 6u);
    EXPECT_STREQ(PlaylistStoreError::unsupportedFormat().what(), "PlaylistStoreError.unsupportedFormat");
    // notFound is an error but does not count as a duplicate.
    EXPECT_FALSE(PlaylistStoreError::notFound().isDuplicate());
}

} // namespace
