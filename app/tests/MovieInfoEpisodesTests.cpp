/*
 * Checks two read paths over playlists seeded through the fixture's addSection, addChannel and
 * lockChannel. The first is MovieInfoStore::getEpisodes, which gathers a series' numbered episodes
 * from every section and groups them by season. The second is
 * RecommendationStore::getRecommendations, which lists a section's films in playlist order up to a
 * limit. In addChannel, the two numbers after the order are the season and the episode. Tests run
 * each store task to completion with runTask and compare plain orders or season/episode shapes
 * rather than whole channels.
 */
#include "app/Models/RecordConversion.hpp"
#include "app/Stores/RecommendationStore.hpp"
#include "app/tests/MovieInfoStoreFixture.hpp"

#include <gtest/gtest.h>
#include <numeric>
#include <utility>
#include <vector>

namespace {

using testsupport::runTask;
using TVKDB::ChannelType;
using namespace movieinfotests;

class MovieInfoEpisodesTest : public MovieInfoStoreFixture {
protected:
    // The season and episode numbers of each group, in the dictionary's order.
    static std::vector<std::pair<std::int64_t, std::vector<std::int64_t>>>
    shape(const MovieInfoStore::GroupedEpisodes& grouped) {
        std::vector<std::pair<std::int64_t, std::vector<std::int64_t>>> result;
        for (const auto& [season, channels] : grouped) {
            std::vector<std::int64_t> numbers;
            for (const auto& channel : channels) {
                EXPECT_EQ(channel.seasonNumber, season);
                numbers.push_back(*channel.episodeNumber);
            }
            result.emplace_back(season, numbers);
        }
        return result;
    }
};

TEST_F(MovieInfoEpisodesTest, GroupsTheNumberedEpisodesOfAllPlaylistsBySeasonInOrder) {
    const auto first = addSection("First");
    const auto second = addSection("Second", 1);
    // Order 1 is season 2, episode 1; the other rows below follow the same pattern (order, season,
    // episode).
    addChannel(first, "Hollow Tide", ChannelType::tvSerie, 1, 2, 1);
    addChannel(first, "Hollow Tide", ChannelType::tvSerie, 2, 1, 2);
    const auto s1e1 = addChannel(first, "Hollow Tide", ChannelType::tvSerie, 3, 1, 1);
    addChannel(first, "Hollow Tide", ChannelType::tvSerie, 4, 0, 5);
    // Orders 5 and 6 hold episodes 10 then 9, yet the expected shape lists 9 before 10, so
    // episodes are sorted by number rather than by playlist order.
    addChannel(first, "Hollow Tide", ChannelType::tvSerie, 5, 3, 10);
    addChannel(first, "Hollow Tide", ChannelType::tvSerie, 6, 3, 9);
    // The same season 1, episode 1 in another section; getEpisodes is not limited to one section,
    // so both copies appear.
    const auto copy = addChannel(second, "Hollow Tide", ChannelType::tvSerie, 1, 1, 1);
    // Left out: no numbers, one number only, another type, other names.
    addChannel(first, "Hollow Tide", ChannelType::tvSerie, 7);
    addChannel(first, "Hollow Tide", ChannelType::tvSerie, 8, 1, std::nullopt);
    addChannel(first, "Hollow Tide", ChannelType::tvSerie, 9, std::nullopt, 4);
    addChannel(first, "Hollow Tide", ChannelType::vod, 10, 1, 3);
    addChannel(first, "hollow tide", ChannelType::tvSerie, 11, 1, 4);
    addChannel(first, "Hollow Tide Rising", ChannelType::tvSerie, 12, 1, 5);
    // Locks one of the two 1x1 copies so the check below can tell that the lock flag is carried
    // per channel.
    lockChannel(s1e1);

    const auto grouped = runTask(store->getEpisodes("Hollow Tide"));
    using Shape = std::vector<std::pair<std::int64_t, std::vector<std::int64_t>>>;
    // Season 0 first; season 2's gap before 3 simply has no key; the two copies of 1x1 side by side.
    EXPECT_EQ(shape(grouped), (Shape{{0, {5}}, {1, {1, 1, 2}}, {2, {1}}, {3, {9, 10}}}));

    const auto& seasonOne = grouped.at(1);
    // The two 1x1 copies share season and episode, and nothing fixes their relative order, so
    // either order is accepted.
    const auto copies = std::vector<QUuid>{seasonOne[0].id, seasonOne[1].id};
    EXPECT_TRUE(
        (copies == std::vector<QUuid>{RecordConversion::uuid(s1e1.id), RecordConversion::uuid(copy.id)}) ||
        (copies == std::vector<QUuid>{RecordConversion::uuid(copy.id), RecordConversion::uuid(s1e1.id)}));
    for (const auto& channel : seasonOne) {
        EXPECT_EQ(channel.isLocked, channel.id == RecordConversion::uuid(s1e1.id));
        EXPECT_EQ(channel.name, "Hollow Tide");
        EXPECT_EQ(channel.channelType, ChannelType::tvSerie);
    }
}

TEST_F(MovieInfoEpisodesTest, UnknownNamesOtherCasesAndUnnumberedSeriesGiveNothing) {
    const auto section = addSection("Only");
    addChannel(section, "Hollow Tide", ChannelType::tvSerie, 1, 1, 1);
    addChannel(section, "Unnumbered", ChannelType::tvSerie, 2);
    addChannel(section, "Unnumbered", ChannelType::tvSerie, 3, 1, std::nullopt);
    // Matching is exact and case-sensitive: a trailing space, other cases, an empty name and "%"
    // all give nothing. A series whose rows lack one of the two numbers also gives nothing.
    for (const char* name : {"Nobody", "hollow tide", "HOLLOW TIDE", "Hollow Tide ", "Unnumbered", "", "%"}) {
        EXPECT_TRUE(runTask(store->getEpisodes(name)).empty()) << name;
    }
}

class RecommendationStoreTest : public MovieInfoStoreFixture {
protected:
    std::vector<std::int64_t> orders(const std::vector<Channel>& channels) {
        std::vector<std::int64_t> result;
        for (const auto& channel : channels) {
            result.push_back(channel.order);
        }
        return result;
    }

    // Turns a seeded row into the Channel a screen would pass in, so the store is asked about a
    // film exactly as shown.
    Channel onShow(const TVKDB::ChannelDao& row) { return Channel::fromDao(row); }

    RecommendationStore recommendations{*database};
};

TEST_F(RecommendationStoreTest, AnswersTheFirstFilmsOfTheSectionInPlaylistOrder) {
    const auto section = addSection("Films");
    const auto other = addSection("Other films", 1);
    std::vector<TVKDB::ChannelDao> films;
    // Twenty films are inserted in shuffled order to show that answers come back sorted by order,
    // not by insertion.
    for (std::int64_t order : {20, 3, 11, 1, 7, 15, 9, 2, 18, 5, 12, 4, 19, 6, 13, 8, 17, 10, 14, 16}) {
        films.push_back(addChannel(section, "Film " + std::to_string(order), ChannelType::vod, order));
    }
    // Excluded below: a series episode, a live channel, a film whose indexable name is "EXT", and
    // a film in another section.
    addChannel(section, "Episode", ChannelType::tvSerie, 0, 1, 1);
    addChannel(section, "Live", ChannelType::live, 0, std::nullopt, std::nullopt, "live.one");
    addChannel(section, "Placeholder", ChannelType::vod, 0, std::nullopt, std::nullopt, "EXT");
    addChannel(other, "Elsewhere", ChannelType::vod, 0);

    const auto first = onShow(films.front());
    EXPECT_EQ(orders(runTask(recommendations.getRecommendations(first, 7))),
              (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7}));
    std::vector<std::int64_t> all(20);
    std::iota(all.begin(), all.end(), 1);
    // A limit of 0 or a negative limit means no limit: all 20 orders, 1 through 20.
    for (const std::int64_t noLimit : {0, -1}) {
        EXPECT_EQ(orders(runTask(recommendations.getRecommendations(first, noLimit))), all) << noLimit;
    }
    // The film on show is answered at its own place.
    const auto third = onShow(films[1]);
    // films[1] has order 3, so with a limit of 3 the film on show is the third answer; it is not
    // filtered out.
    EXPECT_EQ(runTask(recommendations.getRecommendations(third, 3)).at(2).id, third.id);
}

TEST_F(RecommendationStoreTest, ALoneFilmIsItsOwnRecommendationAndLockedFilmsStay) {
    const auto section = addSection("Lonely");
    const auto lone = addChannel(section, "Alone", ChannelType::vod, 1);
    lockChannel(lone);
    const auto answer = runTask(recommendations.getRecommendations(onShow(lone), 7));
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].id, RecordConversion::uuid(lone.id));
    EXPECT_TRUE(answer[0].isLocked);

    Channel elsewhere = onShow(lone);
    // Only the section id changes, and the answer becomes empty, so films are chosen by the given
    // channel's section.
    elsewhere.sectionId = QUuid::createUuid();
    EXPECT_TRUE(runTask(recommendations.getRecommendations(elsewhere, 7)).empty());
}

} // namespace
