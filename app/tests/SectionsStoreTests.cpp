// The sections store on the seeded database: listing with counts, search, and the lock patch.
#include "StoresFixture.hpp"
#include "app/Models/RecordConversion.hpp"
#include "app/Stores/ChannelsStore.hpp"
#include "app/Stores/SectionsStore.hpp"
#include "platform/sql/DecodingError.hpp"

#include <gtest/gtest.h>

namespace storestests {
namespace {

using TVKDB::ChannelType;

// Name, number of channels, locked.
using Listed = std::vector<std::tuple<QString, std::int64_t, bool>>;

Listed listed(const std::vector<Section>& sections) {
    Listed result;
    for (const auto& section : sections) {
        result.emplace_back(section.name, section.numberOfChannels.value_or(-1), section.isLocked);
    }
    return result;
}

class SectionsStoreTest : public StoresFixture {
protected:
    std::int64_t lockRows(const TVKDB::Uuid& section) const {
        return appDatabase->read([&](platform::sql::Database& c) {
            return c
                .fetchInt("SELECT COUNT(*) FROM DbLockedItem WHERE EntityUrn=?",
                          {"Urn:Section:Guid:" + section.lowercaseString()})
                .value_or(-1);
        });
    }

    SectionsStore store{*database};
};

TEST_F(SectionsStoreTest, ListsTheSectionsHoldingChannelsOfTheTypeWithTheirCounts) {
    struct Case {
        const char* name;
        TVKDB::Uuid playlist;
        std::optional<ChannelType> type;
        Listed expected;
    };
    const Case cases[] = {
        // Every row counts: the film without a guide name and each episode too.
        {"all types", alpha, std::nullopt, {{"News", 4, false}, {"Movies", 3, false}, {"Series", 7, true}}},
        {"films", alpha, ChannelType::vod, {{"News", 1, false}, {"Movies", 3, false}}},
        {"series", alpha, ChannelType::tvSerie, {{"News", 1, false}, {"Series", 7, true}}},
        {"live", alpha, ChannelType::live, {{"News", 2, false}}},
        {"other playlist", beta, std::nullopt, {{"Breaking NEWS", 2, false}, {"Kids", 1, false}}},
        {"no channels at all", gamma, std::nullopt, {}},
        {"unknown playlist", TVKDB::Uuid::random(), std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(listed(run(store.getSections(playlist(c.playlist), c.type))), c.expected);
    }
}

TEST_F(SectionsStoreTest, SearchesNamesWithinThePlaylist) {
    struct Case {
        const char* text;
        TVKDB::Uuid playlist;
        std::optional<ChannelType> type;
        Listed expected;
    };
    const Case cases[] = {
        {"news", beta, std::nullopt, {{"Breaking NEWS", 2, false}}},
        {"news", alpha, std::nullopt, {{"News", 4, false}}},
        {"NEWS", alpha, ChannelType::vod, {{"News", 1, false}}},
        {"e", alpha, ChannelType::live, {{"News", 2, false}}},
        {"empty", alpha, std::nullopt, {}},
        {"_ids", beta, std::nullopt, {{"Kids", 1, false}}},
        {"' OR 1=1 --", alpha, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(listed(run(store.searchSections(c.text, c.type, playlist(c.playlist)))), c.expected);
    }
    for (const auto type : {std::optional<ChannelType>(), std::optional(ChannelType::vod)}) {
        EXPECT_EQ(run(store.searchSections("", type, playlist(alpha))),
                  run(store.getSections(playlist(alpha), type)));
    }
}

TEST_F(SectionsStoreTest, ASectionThatCannotBeReadFailsTheWholeListing) {
    appDatabase->write([&](platform::sql::Database& c) {
        c.execute("INSERT INTO DbSection(Id,Name,[Order],PlaylistId) VALUES ('not an id','Broken',9,?)",
                  {alpha});
        c.execute("UPDATE DbChannel SET SectionId='not an id' WHERE Id=?", {meridian.id});
    });
    EXPECT_THROW(run(store.getSections(playlist(alpha), std::nullopt)), platform::sql::DecodingError);
}

TEST_F(SectionsStoreTest, LockingASectionLeavesItsChannelsAsTheyWere) {
    const auto shown = run(store.getSections(playlist(alpha), std::nullopt));
    const auto answer = run(store.lockUnlock(shown[0], shown));
    auto expected = shown;
    expected[0].isLocked = true;
    EXPECT_EQ(answer, expected);
    EXPECT_EQ(lockRows(news), 1);

    ChannelsStore channels{*database, nullptr};
    const auto live = run(channels.getChannels(RecordConversion::uuid(news), ChannelType::live));
    EXPECT_EQ(live.at(ChannelType::live), (std::vector<Channel>{model(abcAlpha), model(tabloid, true)}));

    EXPECT_EQ(run(store.lockUnlock(answer[0], answer)), shown);
    EXPECT_EQ(lockRows(news), 0);
}

TEST_F(SectionsStoreTest, UnlockingASectionWhoseLockIsGoneAnswersTheListUnchanged) {
    const auto shown = run(store.getSections(playlist(alpha), ChannelType::tvSerie));
    ASSERT_TRUE(shown[1].isLocked);
    appDatabase->write([&](platform::sql::Database& c) { c.execute("DELETE FROM DbLockedItem"); });
    EXPECT_EQ(run(store.lockUnlock(shown[1], shown)), shown);
}

TEST_F(SectionsStoreTest, AListWithoutTheSectionComesBackUnchangedAfterTheWrite) {
    const auto shown = run(store.getSections(playlist(beta), std::nullopt));
    const auto elsewhere = run(store.getSections(playlist(alpha), std::nullopt))[0];
    EXPECT_EQ(run(store.lockUnlock(elsewhere, shown)), shown);
    EXPECT_EQ(run(store.lockUnlock(elsewhere, {})), std::vector<Section>{});
    EXPECT_EQ(lockRows(news), 1);
}

TEST_F(SectionsStoreTest, OnlyTheFirstEntryOfTheSectionIsPatched) {
    const auto kidsSection = run(store.getSections(playlist(beta), std::nullopt))[1];
    const std::vector<Section> shown{kidsSection, kidsSection};
    const auto answer = run(store.lockUnlock(kidsSection, shown));
    EXPECT_TRUE(answer[0].isLocked);
    EXPECT_FALSE(answer[1].isLocked);
    EXPECT_EQ(answer[0].numberOfChannels, 1);
}

TEST_F(SectionsStoreTest, LockingALockedSectionKeepsItsOneRow) {
    const auto before = count("SELECT COUNT(*) FROM DbLockedItem");
    auto seriesSection = run(store.getSections(playlist(alpha), ChannelType::tvSerie))[1];
    seriesSection.isLocked = false;
    const auto answer = run(store.lockUnlock(seriesSection, {seriesSection}));
    EXPECT_TRUE(answer[0].isLocked);
    EXPECT_EQ(lockRows(series), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DbLockedItem"), before);
}

} // namespace
} // namespace storestests
