// The channels store's reads on the seeded database: both forms of grouped channels, the series rule,
// the same-section rule, search, favourites, recents and single channels.
#include "StoresFixture.hpp"
#include "app/Models/RecordConversion.hpp"
#include "app/Stores/ChannelsStore.hpp"

#include <gtest/gtest.h>

namespace storestests {
namespace {

using TVKDB::ChannelType;
using Types = std::vector<ChannelType>;
using Names = std::vector<QString>;

class ChannelsStoreLists : public StoresFixture {
protected:
    // Converts the fixture's ids to the QUuid form the store methods take.
    QUuid id(const TVKDB::Uuid& uuid) const { return RecordConversion::uuid(uuid); }

    ManualClock clock{referenceDate()};
    ChannelsStore store{*database, nullptr, [this] {
                            return clock.now();
                        }};
};

// With a section and no type, getChannels answers all three keys even when a list is empty. With a
// type, it answers only that key.
TEST_F(ChannelsStoreLists, ASectionAnswersEveryRequestedTypeEvenWhenEmpty) {
    const auto all = run(store.getChannels(id(news), std::nullopt));
    EXPECT_EQ(keys(all), (Types{ChannelType::live, ChannelType::vod, ChannelType::tvSerie}));
    EXPECT_EQ(all.at(ChannelType::live), (std::vector<Channel>{model(abcAlpha), model(tabloid, true)}));
    EXPECT_EQ(names(all.at(ChannelType::vod)), Names{"Breaking Film"});
    EXPECT_EQ(names(all.at(ChannelType::tvSerie)), Names{"Crime Show"});

    // Ext Film, the movies film without a guide name, is missing from this list, though search
    // finds it below.
    const auto films = run(store.getChannels(id(movies), std::nullopt));
    EXPECT_EQ(keys(films), (Types{ChannelType::live, ChannelType::vod, ChannelType::tvSerie}));
    EXPECT_TRUE(films.at(ChannelType::live).empty());
    // The film without a guide name is left out of the film list.
    EXPECT_EQ(names(films.at(ChannelType::vod)), (Names{"Copper Meridian", "100% Pure"}));
    EXPECT_TRUE(films.at(ChannelType::tvSerie).empty());

    const auto onlyLive = run(store.getChannels(id(movies), ChannelType::live));
    EXPECT_EQ(keys(onlyLive), Types{ChannelType::live});
    EXPECT_TRUE(onlyLive.at(ChannelType::live).empty());

    // A section with no channels still answers all three keys.
    const auto none = run(store.getChannels(id(empty), std::nullopt));
    EXPECT_EQ(keys(none), (Types{ChannelType::live, ChannelType::vod, ChannelType::tvSerie}));
}

// The Hollow Tide episodes come back as one entry named after the series.
TEST_F(ChannelsStoreLists, ASeriesSectionAnswersOneEntryPerSeries) {
    const auto grouped = run(store.getChannels(id(series), ChannelType::tvSerie));
    EXPECT_EQ(names(grouped.at(ChannelType::tvSerie)), (Names{"Hollow Tide", "Lost"}));
}

// The section's channels are listed under the key asked for, whatever their own type. The channel
// given must itself be of that type.
TEST_F(ChannelsStoreLists, TheSameSectionIsTheWholeSectionOfAChannelOfTheRequestedType) {
    const auto zapping = run(store.getChannelsInSameSection(id(abcAlpha.id), ChannelType::live));
    EXPECT_EQ(keys(zapping), Types{ChannelType::live});
    // Films and episodes of the section come along, in order.
    EXPECT_EQ(names(zapping.at(ChannelType::live)),
              (Names{"ABC News", "Tabloid TV", "Breaking Film", "Crime Show"}));
    EXPECT_TRUE(zapping.at(ChannelType::live)[1].isLocked);

    // With no type, all four channels are listed under live, and the vod and tvSerie keys stay
    // empty.
    const auto all = run(store.getChannelsInSameSection(id(abcAlpha.id), std::nullopt));
    EXPECT_EQ(keys(all), (Types{ChannelType::live, ChannelType::vod, ChannelType::tvSerie}));
    EXPECT_EQ(all.at(ChannelType::live).size(), 4u);
    EXPECT_TRUE(all.at(ChannelType::vod).empty());
    EXPECT_TRUE(all.at(ChannelType::tvSerie).empty());

    // Breaking Film is a film, not a live channel, so asking for live gives an empty list.
    const auto filmAsLive = run(store.getChannelsInSameSection(id(breakingFilm.id), ChannelType::live));
    EXPECT_TRUE(filmAsLive.at(ChannelType::live).empty());

    const auto films = run(store.getChannelsInSameSection(id(meridian.id), ChannelType::vod));
    EXPECT_EQ(names(films.at(ChannelType::vod)), (Names{"Copper Meridian", "100% Pure"}));
}

// Asking for a series episode's section gives an empty list under the tvSerie key.
TEST_F(ChannelsStoreLists, TheSameSectionOfASeriesIsAlwaysEmpty) {
    const auto grouped = run(store.getChannelsInSameSection(id(hollowTide[0].id), ChannelType::tvSerie));
    EXPECT_EQ(keys(grouped), Types{ChannelType::tvSerie});
    EXPECT_TRUE(grouped.at(ChannelType::tvSerie).empty());
}

TEST_F(ChannelsStoreLists, ASearchAnswersOnlyTheTypesItFound) {
    struct Case {
        const char* text;
        std::optional<TVKDB::Uuid> section;
        std::optional<ChannelType> type;
        std::map<ChannelType, Names> expected;
    };
    // Search keeps Ext Film, which getChannels leaves out. "Cartoon_" finds nothing because _
    // needs one more character after the name.
    const Case cases[] = {
        {"ab", std::nullopt, std::nullopt, {{ChannelType::live, {"ABC News", "Tabloid TV"}}}},
        {"",
         news,
         std::nullopt,
         {{ChannelType::live, {"ABC News", "Tabloid TV"}},
          {ChannelType::vod, {"Breaking Film"}},
          {ChannelType::tvSerie, {"Crime Show"}}}},
        {"", movies, std::nullopt, {{ChannelType::vod, {"Copper Meridian", "Ext Film", "100% Pure"}}}},
        {"", series, std::nullopt, {{ChannelType::tvSerie, {"Hollow Tide", "Lost"}}}},
        {"a", news, ChannelType::vod, {{ChannelType::vod, {"Breaking Film"}}}},
        {"nothing like it", std::nullopt, std::nullopt, {}},
        // LIKE wildcards stay wildcards.
        {"A_C", std::nullopt, std::nullopt, {{ChannelType::live, {"ABC News"}}}},
        {"A%s", std::nullopt, std::nullopt, {{ChannelType::live, {"ABC News"}}}},
        {"Cartoo_", kids, std::nullopt, {{ChannelType::live, {"Cartoon"}}}},
        {"Cartoon_", kids, std::nullopt, {}},
        {"ort_", std::nullopt, std::nullopt, {{ChannelType::live, {"Sport_1"}}}},
        // The text is bound, never part of the statement.
        {"O'Brien\"; DROP TABLE DbChannel; --", std::nullopt, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<QUuid> section;
        if (c.section) {
            section = id(*c.section);
        }
        const auto grouped = run(store.search(QString::fromUtf8(c.text), c.type, section));
        std::map<ChannelType, Names> found;
        for (const auto& [type, list] : grouped) {
            found[type] = names(list);
        }
        EXPECT_EQ(found, c.expected);
    }
    // All 17 channel rows are still there after the quoted, statement-like text was searched for.
    EXPECT_EQ(count("SELECT COUNT(*) FROM DbChannel"), 17);
}

// Search with no text, type or section answers every distinct name once: 11 names from 17
// channels.
TEST_F(ChannelsStoreLists, ANameInTwoPlaylistsIsOneRow) {
    const auto everything = run(store.search("", std::nullopt, std::nullopt));
    std::size_t total = 0;
    for (const auto& [type, list] : everything) {
        total += list.size();
    }
    // 17 channels, 11 distinct names.
    EXPECT_EQ(total, 11u);
}

// Only types that have a favourite become keys. The filter "COP" matches Copper Meridian, so the
// filter ignores case. A type with no favourites gives an empty map.
TEST_F(ChannelsStoreLists, FavouritesAreOnePerNameFromEveryPlaylist) {
    const auto all = run(store.getFavourites(std::nullopt, ""));
    EXPECT_EQ(keys(all), (Types{ChannelType::live, ChannelType::vod}));
    EXPECT_EQ(names(all.at(ChannelType::live)), Names{"ABC News"});
    EXPECT_EQ(names(all.at(ChannelType::vod)), Names{"Copper Meridian"});

    const auto filtered = run(store.getFavourites(std::nullopt, "COP"));
    EXPECT_EQ(keys(filtered), Types{ChannelType::vod});

    const auto live = run(store.getFavourites(ChannelType::live, ""));
    EXPECT_EQ(keys(live), Types{ChannelType::live});

    EXPECT_TRUE(run(store.getFavourites(ChannelType::tvSerie, "")).empty());
}

// The seed holds two recents: ABC News (live) and Copper Meridian (film). saveRecent's second
// argument is the saved position.
TEST_F(ChannelsStoreLists, RecentsAreNewestFirstAndAtMostTen) {
    const auto seeded = run(store.getRecents(std::nullopt, ""));
    EXPECT_EQ(keys(seeded), (Types{ChannelType::live, ChannelType::vod}));

    // Nine more names, one second apart: with the two seeded ones, eleven names.
    const std::vector<TVKDB::ChannelDao> watched{tabloid,       breakingFilm, crimeShow, extFilm, purePercent,
                                                 hollowTide[2], lost[0],      sport,     cartoon};
    // Each save is one second newer than the last. With the two seeded recents, that makes eleven
    // names, and the limit of ten across all types drops the oldest, Copper Meridian.
    for (const auto& row : watched) {
        clock.advance(std::chrono::seconds(1));
        run(store.saveRecent(model(row), 10));
    }
    const auto recents = run(store.getRecents(std::nullopt, ""));
    EXPECT_EQ(names(recents.at(ChannelType::live)), (Names{"Cartoon", "Sport_1", "Tabloid TV", "ABC News"}));
    EXPECT_EQ(names(recents.at(ChannelType::vod)), (Names{"100% Pure", "Ext Film", "Breaking Film"}));
    EXPECT_EQ(names(recents.at(ChannelType::tvSerie)), (Names{"Lost", "Hollow Tide", "Crime Show"}));
    // Copper Meridian, the oldest of the eleven, is left out.

    clock.advance(std::chrono::seconds(1));
    // Saving Copper Meridian again makes it the newest. Eleven names are again over the limit, so
    // ABC News, now the oldest, drops out.
    run(store.saveRecent(model(meridian), 5));
    const auto again = run(store.getRecents(std::nullopt, ""));
    EXPECT_EQ(names(again.at(ChannelType::vod)),
              (Names{"Copper Meridian", "100% Pure", "Ext Film", "Breaking Film"}));
    // Now ABC News is the oldest and out.
    EXPECT_EQ(names(again.at(ChannelType::live)), (Names{"Cartoon", "Sport_1", "Tabloid TV"}));

    // The limit counts only the channels of the type.
    const auto live = run(store.getRecents(ChannelType::live, ""));
    EXPECT_EQ(keys(live), Types{ChannelType::live});
    EXPECT_EQ(names(live.at(ChannelType::live)), (Names{"Cartoon", "Sport_1", "Tabloid TV", "ABC News"}));

    // "S" matches Lost and Crime Show, so the filter ignores case. A type with no match, vod here,
    // gets no key.
    const auto filtered = run(store.getRecents(std::nullopt, "S"));
    EXPECT_EQ(keys(filtered), (Types{ChannelType::live, ChannelType::tvSerie}));
    EXPECT_EQ(names(filtered.at(ChannelType::tvSerie)), (Names{"Lost", "Crime Show"}));
}

// abcBeta has abcAlpha's name in another playlist. Saving it adds a third DbRecent row, but the
// read answers one ABC News entry.
TEST_F(ChannelsStoreLists, ANameWatchedInTwoPlaylistsIsOneRecent) {
    clock.advance(std::chrono::seconds(1));
    run(store.saveRecent(model(abcBeta), 0));
    const auto recents = run(store.getRecents(ChannelType::live, ""));
    EXPECT_EQ(names(recents.at(ChannelType::live)), Names{"ABC News"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM DbRecent"), 3);
}

// With meridian's channel row gone, its recent gives no entry, so the vod key is absent.
TEST_F(ChannelsStoreLists, ARecentWhoseChannelIsGoneGivesNoRow) {
    appDatabase->write(
        [&](platform::sql::Database& c) { c.execute("DELETE FROM DbChannel WHERE Id=?", {meridian.id}); });
    const auto recents = run(store.getRecents(std::nullopt, ""));
    EXPECT_EQ(keys(recents), Types{ChannelType::live});
    EXPECT_TRUE(run(store.getRecents(ChannelType::vod, "")).empty());
}

// The seeded recent of meridian has position 120.5 and carries the channel's URN. Cartoon has no
// recent.
TEST_F(ChannelsStoreLists, TheRecentEntryOfAChannel) {
    const auto stored = run(store.getRecent(model(meridian)));
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(stored->position, 120.5);
    EXPECT_EQ(stored->entityUrn.text(), "Urn:Channel:Guid:" + meridian.id.lowercaseString());
    EXPECT_FALSE(run(store.getRecent(model(cartoon))));
}

// The second save keeps the first row's Id, replaces the position and writes the clock's time,
// five minutes later, as DateTicks.
TEST_F(ChannelsStoreLists, SavingARecentTwiceKeepsOneRowWithTheFirstId) {
    run(store.saveRecent(model(cartoon), 30));
    const auto first = run(store.getRecent(model(cartoon)));
    ASSERT_TRUE(first);
    clock.advance(std::chrono::minutes(5));
    run(store.saveRecent(model(cartoon), 75.25));
    const auto second = run(store.getRecent(model(cartoon)));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->id, first->id);
    EXPECT_DOUBLE_EQ(second->position, 75.25);
    const auto urn = "Urn:Channel:Guid:" + cartoon.id.lowercaseString();
    EXPECT_EQ(appDatabase->read([&](platform::sql::Database& c) {
        return c.fetchInt("SELECT COUNT(*) FROM DbRecent WHERE EntityUrn=?", {urn}).value_or(-1);
    }),
              1);
    const auto date = appDatabase->read([&](platform::sql::Database& c) {
        return c.fetchInt("SELECT LastModifiedDate FROM DbRecent WHERE EntityUrn=?", {urn}).value_or(-1);
    });
    EXPECT_EQ(date, TVKDB::DateTicks::fromDate(referenceDate() + std::chrono::minutes(5)));
}

// getChannel answers the lock state with the channel: Tabloid is locked, meridian is not. An
// unknown id gives no value.
TEST_F(ChannelsStoreLists, OneChannelByIdWithItsLockState) {
    EXPECT_EQ(run(store.getChannel(id(tabloid.id))), model(tabloid, true));
    EXPECT_EQ(run(store.getChannel(id(meridian.id))), model(meridian, false));
    EXPECT_FALSE(run(store.getChannel(QUuid::createUuid())));
}

} // namespace
} // namespace storestests
