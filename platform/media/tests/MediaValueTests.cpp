/*
 * Table-driven checks of the media value types that need no player. They cover mapping libVLC
 * states to StreamPlayerState, the enum's fixed raw numbers, resolving seek targets against a
 * media length and resolving track selections against listed indexes. They also cover pairing
 * track ids with titles, and a configuration's defaults and address check. Each table loop streams
 * its input into the failure message, so a failing row can be told apart.
 */
#include "platform/media/SeekTarget.hpp"
#include "platform/media/StreamPlayerConfiguration.hpp"
#include "platform/media/StreamPlayerState.hpp"
#include "platform/media/StreamTrack.hpp"
#include "platform/media/TrackSelection.hpp"

#include <gtest/gtest.h>
#include <vlc/vlc.h>

using namespace platform::media;

namespace {

TEST(StreamPlayerStateTest, libVlcStatesMapCaseByCase) {
    // libvlc_NothingSpecial folds into stopped. Any number outside libVLC's state range, whether
    // below or above it, maps to error.
    const struct {
        int vlc;
        StreamPlayerState expected;
    } cases[] = {
        {libvlc_NothingSpecial, StreamPlayerState::stopped},
        {libvlc_Opening, StreamPlayerState::opening},
        {libvlc_Buffering, StreamPlayerState::buffering},
        {libvlc_Playing, StreamPlayerState::playing},
        {libvlc_Paused, StreamPlayerState::paused},
        {libvlc_Stopped, StreamPlayerState::stopped},
        {libvlc_Ended, StreamPlayerState::ended},
        {libvlc_Error, StreamPlayerState::error},
        {8, StreamPlayerState::error},
        {-1, StreamPlayerState::error},
    };
    for (const auto& c : cases)
        EXPECT_EQ(streamPlayerStateFromVlc(c.vlc), c.expected) << c.vlc;
}

// Raw values 0 through 7 round-trip through streamPlayerStateFromRaw unchanged, while 8 and -1
// become error.
TEST(StreamPlayerStateTest, ownNumbersAreFixedAndOutOfRangeIsError) {
    EXPECT_EQ(static_cast<int>(StreamPlayerState::stopped), 0);
    EXPECT_EQ(static_cast<int>(StreamPlayerState::playing), 5);
    EXPECT_EQ(static_cast<int>(StreamPlayerState::esAdded), 7);
    for (int raw = 0; raw <= 7; ++raw)
        EXPECT_EQ(static_cast<int>(streamPlayerStateFromRaw(raw)), raw);
    EXPECT_EQ(streamPlayerStateFromRaw(8), StreamPlayerState::error);
    EXPECT_EQ(streamPlayerStateFromRaw(-1), StreamPlayerState::error);
}

TEST(SeekTargetTest, targetsOutsideTheMediaAreDropped) {
    // Lengths are in milliseconds. A target equal to the length is kept, while one past it or a
    // negative one gives nullopt, and a zero-length media accepts only 0. The last row needs
    // 64-bit arithmetic: seconds(2'147'483'647) resolves to 2'147'483'647'000 with no overflow.
    const struct {
        SeekTarget target;
        std::int64_t length;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {SeekTarget::seconds(90), 60'000, std::nullopt},
        {SeekTarget::ticks(60'000), 60'000, 60'000},
        {SeekTarget::seconds(60), 60'000, 60'000},
        {SeekTarget::ticks(0), 0, 0},
        {SeekTarget::ticks(1), 0, std::nullopt},
        {SeekTarget::ticks(-1), 60'000, std::nullopt},
        {SeekTarget::seconds(-5), 60'000, std::nullopt},
        {SeekTarget::seconds(2'147'483'647), 9'000'000'000'000, 2'147'483'647'000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.target.resolve(c.length), c.expected) << c.target.milliseconds() << " of " << c.length;
}

TEST(TrackSelectionTest, resolvesAgainstTheListedIndexes) {
    // An explicit index is kept only if it is listed; otherwise it becomes -1, which means off.
    // Automatic takes the first listed index other than -1, so {5, -1} gives 5. It gives -1 when
    // only -1 is listed or the list is empty.
    const struct {
        TrackSelection selection;
        QList<int> listed;
        int expected;
    } cases[] = {
        {TrackSelection::index(3), {-1, 2, 3}, 3},
        {TrackSelection::index(4), {-1, 2, 3}, -1}, // no longer listed: off
        {TrackSelection::index(-1), {-1, 2}, -1},
        {TrackSelection::automatic(), {-1, 2, 3}, 2},
        {TrackSelection::automatic(), {5, -1}, 5},
        {TrackSelection::automatic(), {-1}, -1},
        {TrackSelection::automatic(), {}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.selection.resolve(c.listed), c.expected);
}

TEST(StreamTrackTest, pairsPositionByPositionAndFindsTheCurrentOne) {
    // Three ids against two titles yield two tracks, so the unmatched id 2 is dropped. Looking up
    // an id that is not in the list falls back to the disabled entry, id -1 titled Disable, even
    // on an empty list.
    const auto tracks = pairTracks({-1, 1, 2}, {QStringLiteral("Disable"), QStringLiteral("English")});
    ASSERT_EQ(tracks.size(), 2);
    EXPECT_EQ(tracks[1], (StreamTrack{1, QStringLiteral("English")}));
    EXPECT_EQ(currentTrack(tracks, 1).title, QStringLiteral("English"));
    EXPECT_EQ(currentTrack(tracks, 2), StreamTrack::disabled());
    EXPECT_EQ(currentTrack({}, -1), (StreamTrack{-1, QStringLiteral("Disable")}));
}

// fromAddress fills every other field with a default: autoplay on, start at 0, fit scaling, no
// replay, rate 1, automatic tracks and 14-point white subtitles.
TEST(StreamPlayerConfigurationTest, defaultsOfAnAddress) {
    const auto configuration =
        StreamPlayerConfiguration::fromAddress(QUrl(QStringLiteral("http://a.b/c.ts")));
    EXPECT_TRUE(configuration.autoPlay);
    EXPECT_EQ(configuration.startTimeMs, 0);
    EXPECT_EQ(configuration.scaling, StreamPlayerConfiguration::Scaling::fit);
    EXPECT_FALSE(configuration.replay);
    EXPECT_EQ(configuration.rate, 1.0F);
    EXPECT_TRUE(configuration.subtitleTrack.isAutomatic());
    EXPECT_TRUE(configuration.audioTrack.isAutomatic());
    EXPECT_FALSE(configuration.subtitleSize.has_value());
    EXPECT_EQ(configuration.subtitleFontPointSize, 14);
    EXPECT_EQ(configuration.subtitleColor, QColor(Qt::white));
    EXPECT_TRUE(configuration.mediaOptions.isEmpty());
    EXPECT_TRUE(configuration.hasPlayableAddress());
}

// Only a URL with a scheme counts as playable. Empty text, plain words, a bare path and a
// scheme-less "://x" are all rejected.
TEST(StreamPlayerConfigurationTest, onlyAbsoluteAddressesArePlayable) {
    for (const auto* text : {"", "not an address", "/just/a/path.ts", "://x"})
        EXPECT_FALSE(
            StreamPlayerConfiguration::fromAddress(QUrl(QString::fromLatin1(text))).hasPlayableAddress())
            << text;
    EXPECT_TRUE(StreamPlayerConfiguration::fromAddress(QUrl(QStringLiteral("file:///tmp/a.mkv")))
                    .hasPlayableAddress());
}

} // namespace
