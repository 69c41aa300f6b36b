/*
 * Checks that deleting a playlist from its own state callback, while the store is still retrieving
 * or importing it, fails the operation with notFound and leaves no trace. Each DeletionCase picks
 * the state at which the callback from deletingAt awaits the deletion. It also picks whether the
 * playlist is imported with a ticket or retrieved by address, and the status the test server
 * answers with. The test expects the reported states to stop at the deletion, and every table and
 * the temporary folder to be empty. A second test checks that another stored playlist keeps its
 * rows.
 */
#include "PlaylistStoreFixture.hpp"
#include "app/Stores/PlaylistStoreError.hpp"

#include <ostream>

namespace playliststoretests {
namespace {

using Kind = PlaylistStoreError::Kind;

// The playlists screen deletes a playlist while the store is still working on it: from the state
// callback of one state, which the store awaits before it goes on.
struct DeletionCase {
    const char* label;
    State deletedAt;
    bool imported;
    // 200 serves the small playlist as an M3U body. Any other status serves a plain-text error, so
    // the deletion can meet a failing download.
    int downloadStatus;
    // The states the callback must see, ending with deletedAt.
    std::vector<State> expectedCalls;

    friend void PrintTo(const DeletionCase& c, std::ostream* out) { *out << c.label; }
};

class PlaylistStoreDeletion : public PlaylistStoreFixture, public testing::WithParamInterface<DeletionCase> {
protected:
    PlaylistStore::StateCallback deletingAt(const Playlist& playlist, State target) {
        // The callback holds its own copy of the playlist. Awaiting the deletion inside the
        // callback means the store resumes only after the deletion has finished.
        return [this, playlist, target](State state) -> QCoro::Task<> {
            calls.push_back({state, std::nullopt});
            if (state == target) {
                auto removal = store.deletePlaylist(playlist);
                co_await std::move(removal);
            }
        };
    }
};

TEST_P(PlaylistStoreDeletion, ADeletedPlaylistDoesNotComeBack) {
    const auto& c = GetParam();
    const auto text = playlistText(smallPlaylist());
    server.setFallback(c.downloadStatus == 200
                           ? ScriptedAnswer::bytes(200, text, "audio/x-mpegurl")
                           : ScriptedAnswer::bytes(c.downloadStatus, "gone", "text/plain"));
    auto playlist = newPlaylist("Doomed", servedAddress());
    if (c.imported) {
        // A ticket and password make the case a shared import rather than a plain retrieval.
        playlist.ticketId = QStringLiteral("T-1");
        playlist.password = QStringLiteral("pw");
    }
    auto callback = deletingAt(playlist, c.deletedAt);
    auto operation = c.imported ? store.importSharedPlaylist(playlist, callback)
                                : store.retrievePlaylist(playlist, callback);
    const auto error = failureOf<PlaylistStoreError>(std::move(operation));

    // Once the playlist is deleted, even a 404 download must yield notFound.
    EXPECT_EQ(error.kind(), Kind::notFound) << "the operation says that the playlist is gone";
    EXPECT_EQ(states(), c.expectedCalls) << "no state is reported after the deletion";
    EXPECT_FALSE(stored(playlist.id).has_value());
    EXPECT_EQ(count("DbPlaylist"), 0);
    EXPECT_EQ(count("DbSection"), 0);
    EXPECT_EQ(count("DbChannel"), 0);
    EXPECT_TRUE(filesIn(folders().temporary).empty());
}

INSTANTIATE_TEST_SUITE_P(
    States, PlaylistStoreDeletion,
    testing::Values(
        DeletionCase{"downloadingThenNotFound", State::downloading, false, 404, {State::downloading}},
        DeletionCase{"downloading", State::downloading, false, 200, {State::downloading}},
        DeletionCase{"parsing", State::parsing, false, 200, {State::downloading, State::parsing}},
        DeletionCase{"processing",
                     State::processing,
                     false,
                     200,
                     {State::downloading, State::parsing, State::processing}},
        DeletionCase{"saving",
                     State::saving,
                     false,
                     200,
                     {State::downloading, State::parsing, State::processing, State::saving}},
        DeletionCase{"importDownloading", State::downloading, true, 200, {State::downloading}},
        DeletionCase{"importFetchFails", State::downloading, true, 404, {State::downloading}},
        DeletionCase{"importParsing", State::parsing, true, 200, {State::downloading, State::parsing}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PlaylistStoreDeletion, OtherPlaylistsAreUntouched) {
    servePlaylist(smallPlaylist());
    const auto kept = addServed("Kept");
    auto entries = smallPlaylist();
    for (auto& entry : entries) {
        // Changing every address means the two served playlists share no entry addresses.
        entry.url += "?doomed";
    }
    servePlaylist(entries);
    auto doomed = newPlaylist("Doomed", servedAddress("/doomed.m3u"));
    EXPECT_EQ(failureOf<PlaylistStoreError>(store.retrievePlaylist(doomed, deletingAt(doomed, State::saving)))
                  .kind(),
              Kind::notFound);
    EXPECT_FALSE(stored(doomed.id).has_value());
    EXPECT_EQ(stored(kept.id)->playlistProcessingState, State::none);
    EXPECT_EQ(sectionsOf(kept.id).size(), 2u);
    // Two sections and five channels are the kept playlist's own rows, so nothing of the deleted
    // one remains.
    EXPECT_EQ(count("DbSection"), 2);
    EXPECT_EQ(count("DbChannel"), 5);
}

} // namespace
} // namespace playliststoretests
