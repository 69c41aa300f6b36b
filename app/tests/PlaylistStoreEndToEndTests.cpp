/*
 * Adds a generated 360-entry playlist by address through the real store and checks it against what
 * the generator recorded: the callback states, the sections with their orders, every channel row
 * in file order, the per-type counts and the listed playlist. generatedPlaylist builds the entries
 * and the expected values side by side, so index i of each vector describes the same entry. The
 * fixture serves those entries from its loopback server and reads the database back for
 * comparison.
 */
#include "PlaylistStoreFixture.hpp"

#include <map>

namespace playliststoretests {
namespace {

// What a generated playlist holds, to compare with what the database holds after the add.
struct Expected {
    // Every vector has one element per generated entry, and index i describes entry i; seasons and
    // episodes stay empty except for series entries.
    std::vector<Entry> entries;
    std::vector<TVKDB::ChannelType> types;
    std::vector<std::string> indexableNames;
    std::vector<std::string> names;
    std::vector<std::optional<std::int64_t>> seasons;
    std::vector<std::optional<std::int64_t>> episodes;
};

// Live channels (some without a guide id), films and series episodes, spread over several groups in
// an interleaved file order, so that sections start at different entries.
Expected generatedPlaylist(int count) {
    Expected expected;
    const std::vector<std::string> liveGroups{"News", "Sports", "Kids"};
    for (int i = 0; i < count; ++i) {
        const auto n = std::to_string(i);
        // Entries cycle through kinds by i % 5: remainders 0 and 1 give live channels, 2 and 3
        // give films, and 4 gives a series episode, so 360 entries yield 144, 144 and 72.
        switch (i % 5) {
        case 0:
        case 1: {
            // Every seventh index has no guide id and is expected under the indexable name "ext";
            // i = 0 is the first such entry.
            const bool guided = i % 7 != 0;
            // Live groups rotate by i % 3, so i = 0 opens News, i = 1 opens Sports and i = 5 opens
            // Kids, which is why Kids only starts at order 5.
            expected.entries.push_back({guided ? "ch" + n : "", "Channel " + n, liveGroups[i % 3],
                                        "http://streams.test/live/user/pass/" + n + ".ts",
                                        "http://logos.test/" + n + ".png"});
            expected.types.push_back(TVKDB::ChannelType::live);
            expected.indexableNames.push_back(guided ? "ch" + n : "ext");
            expected.names.push_back("Channel " + n);
            expected.seasons.emplace_back();
            expected.episodes.emplace_back();
            break;
        }
        case 2:
        case 3: {
            // Even i (remainder 2) ends in .mp4 and odd i (remainder 3) ends in .MKV, and both
            // spellings are expected to be stored as films.
            const auto extension = i % 2 == 0 ? ".mp4" : ".MKV";
            expected.entries.push_back({"film" + n, "Film " + n, "Movies",
                                        "http://streams.test/movie/user/pass/" + n + extension, ""});
            expected.types.push_back(TVKDB::ChannelType::vod);
            expected.indexableNames.push_back("avi");
            expected.names.push_back("Film " + n);
            expected.seasons.emplace_back();
            expected.episodes.emplace_back();
            break;
        }
        default: {
            // Worked example: i = 4 gives show 0, season 1 and episode 1, the raw name "Show 0 S01
            // E1 (HD)" and group Series A; i = 359 gives show 3, season 3 and episode 6 in Series
            // B. Only "Show N" is expected as the stored name.
            const int show = (i / 5) % 4;
            const int season = 1 + (i / 20) % 3;
            const int episode = 1 + i / 60;
            const auto name = "Show " + std::to_string(show) + " S0" + std::to_string(season) + " E" +
                              std::to_string(episode) + " (HD)";
            expected.entries.push_back({"", name, show % 2 == 0 ? "Series A" : "Series B",
                                        "http://streams.test/series/user/pass/" + n + ".mkv", ""});
            expected.types.push_back(TVKDB::ChannelType::tvSerie);
            expected.indexableNames.push_back("avi");
            expected.names.push_back("Show " + std::to_string(show));
            expected.seasons.emplace_back(season);
            expected.episodes.emplace_back(episode);
            break;
        }
        }
    }
    return expected;
}

class PlaylistStoreEndToEnd : public PlaylistStoreFixture {};

TEST_F(PlaylistStoreEndToEnd, AddingByAddressStoresEverySectionAndChannel) {
    constexpr int count = 360;
    const auto expected = generatedPlaylist(count);
    servePlaylist(expected.entries);

    // The address carries username, password and type query parameters; the server answers any
    // path with the served playlist.
    auto playlist =
        newPlaylist("Provider", servedAddress("/get.php?username=user&password=pass&type=m3u_plus"));
    runTask(store.retrievePlaylist(playlist, recorder(playlist.id)));

    // Five callbacks in this order, ending in none once the save is done.
    EXPECT_EQ(states(), (std::vector<State>{State::downloading, State::parsing, State::processing,
                                            State::saving, State::none}));
    expectEachStateStoredBeforeItsCallback();

    // Sections: one per group, ordered by the entry that opened them.
    const auto sections = sectionsOf(playlist.id);
    std::vector<std::pair<std::string, std::int64_t>> sectionOrder;
    for (const auto& section : sections) {
        sectionOrder.emplace_back(section.name, section.order);
    }
    // Each section's order equals the index of the entry that first used its group: Movies opens
    // at i = 2, Series A at i = 4, and Series B at i = 9, the first odd show.
    EXPECT_EQ(sectionOrder,
              (std::vector<std::pair<std::string, std::int64_t>>{
                  {"News", 0}, {"Sports", 1}, {"Movies", 2}, {"Series A", 4}, {"Kids", 5}, {"Series B", 9}}));
    // Maps section ids to names so each channel's group can be checked; an unknown id would read
    // back an empty name from operator[] and fail the comparison.
    std::map<TVKDB::Uuid, std::string> sectionNames;
    for (const auto& section : sections) {
        sectionNames[section.id] = section.name;
    }

    // Channels: every entry, in file order, with its type, guide key and series numbers.
    const auto channels = channelsOf(playlist.id);
    ASSERT_EQ(channels.size(), static_cast<std::size_t>(count));
    std::map<TVKDB::ChannelType, int> perType;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const auto& channel = channels[i];
        SCOPED_TRACE("entry " + std::to_string(i));
        // Channel order is expected to be the plain file index 0 to 359, the order channelsOf
        // sorts by.
        EXPECT_EQ(channel.order, static_cast<std::int64_t>(i));
        EXPECT_EQ(channel.channelType, expected.types[i]);
        EXPECT_EQ(channel.indexableName, expected.indexableNames[i]);
        EXPECT_EQ(channel.name, expected.names[i]);
        EXPECT_EQ(channel.nameRaw, expected.entries[i].name);
        EXPECT_EQ(channel.url, expected.entries[i].url);
        EXPECT_EQ(channel.seasonNumber, expected.seasons[i]);
        EXPECT_EQ(channel.episodeNumber, expected.episodes[i]);
        EXPECT_EQ(sectionNames[channel.sectionId], expected.entries[i].group);
        // Only live entries carry a logo, so films and series are expected to have no logo URL at
        // all rather than an empty one.
        EXPECT_EQ(channel.logoUrl.has_value(), !expected.entries[i].logo.empty());
        // A first add marks every channel as new and none as favourite.
        EXPECT_TRUE(channel.isNew);
        EXPECT_FALSE(channel.isFavourite);
        ++perType[channel.channelType];
    }
    EXPECT_EQ(perType[TVKDB::ChannelType::live], 144);
    EXPECT_EQ(perType[TVKDB::ChannelType::vod], 144);
    EXPECT_EQ(perType[TVKDB::ChannelType::tvSerie], 72);

    // The list the playlists screen reloads shows the playlist done, with its channel count.
    const auto listed = runTask(store.getPlaylists());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].state, State::none);
    EXPECT_EQ(listed[0].numberOfChannels, count);
}

} // namespace
} // namespace playliststoretests
