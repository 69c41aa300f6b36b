#include "PlaylistStoreFixture.hpp"
#include "app/Stores/PlaylistStoreError.hpp"
#include "database/BatchInsertError.hpp"
#include "platform/http/HttpError.hpp"
#include "platform/sql/DatabaseError.hpp"

#include <QDateTime>
#include <algorithm>
#include <fstream>
#include <ostream>
#include <regex>
#include <sys/stat.h>

namespace playliststoretests {
namespace {

using Kind = PlaylistStoreError::Kind;

class PlaylistStoreRetrieveTest : public PlaylistStoreFixture {};

TEST_F(PlaylistStoreRetrieveTest, AddsAPlaylistThroughEveryStateInOrder) {
    servePlaylist(smallPlaylist());
    const auto before = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    auto playlist = newPlaylist("Home", servedAddress());
    runTask(store.retrievePlaylist(playlist, recorder(playlist.id)));

    EXPECT_EQ(states(), (std::vector<State>{State::downloading, State::parsing, State::processing,
                                            State::saving, State::none}));
    expectEachStateStoredBeforeItsCallback();
    const auto record = stored(playlist.id);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->playlistProcessingState, State::none);
    ASSERT_TRUE(record->lastRetrieveDate.has_value());
    EXPECT_GE(*record->lastRetrieveDate, before);
    EXPECT_LE(*record->lastRetrieveDate, std::chrono::system_clock::now());
    EXPECT_EQ(record->name, "Home");

    const auto sections = sectionsOf(playlist.id);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].name, "News");
    EXPECT_EQ(sections[0].order, 0);
    EXPECT_EQ(sections[1].name, "Cinema");
    EXPECT_EQ(sections[1].order, 2);
    const auto channels = channelsOf(playlist.id);
    ASSERT_EQ(channels.size(), 5u);
    EXPECT_EQ(channels[0].channelType, TVKDB::ChannelType::live);
    EXPECT_EQ(channels[0].indexableName, "news1");
    EXPECT_EQ(channels[0].logoUrl, "http://logos/1.png");
    EXPECT_EQ(channels[0].sectionId, sections[0].id);
    EXPECT_EQ(channels[2].channelType, TVKDB::ChannelType::vod);
    EXPECT_EQ(channels[2].indexableName, "avi");
    EXPECT_EQ(channels[3].channelType, TVKDB::ChannelType::tvSerie);
    EXPECT_EQ(channels[3].name, "Hollow Tide");
    EXPECT_EQ(channels[3].nameRaw, "Hollow Tide S01 E01");
    EXPECT_EQ(channels[4].episodeNumber, 2);
    EXPECT_EQ(channels[4].sectionId, sections[1].id);
    EXPECT_TRUE(channels[4].isNew);
}

TEST_F(PlaylistStoreRetrieveTest, TheFormsRetrievingStateIsNeverStored) {
    servePlaylist(smallPlaylist());
    auto playlist = newPlaylist("Home", servedAddress());
    ASSERT_EQ(playlist.state, State::retrieving);
    runTask(store.retrievePlaylist(playlist, recorder(playlist.id)));
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().stored, State::downloading);
}

TEST_F(PlaylistStoreRetrieveTest, FirstSaveKeepsTheEarlierRetrieveDateAndCopiesTheFields) {
    servePlaylist(smallPlaylist());
    auto playlist = newPlaylist("Home", servedAddress());
    playlist.lastRetrieveDate = QDateTime::fromSecsSinceEpoch(1600000000, Qt::UTC);
    playlist.updateFrequency = TVKDB::PlaylistUpdateFrequency::weekly;
    playlist.password = QStringLiteral("never stored");
    std::optional<TVKDB::PlaylistDao> atDownloading;
    runTask(store.retrievePlaylist(playlist, [&](State state) -> QCoro::Task<> {
        if (state == State::downloading) {
            atDownloading = stored(playlist.id);
        }
        co_return;
    }));
    ASSERT_TRUE(atDownloading.has_value());
    EXPECT_EQ(atDownloading->lastRetrieveDate, TVKDB::Date(std::chrono::seconds(1600000000)));
    EXPECT_EQ(atDownloading->updateFrequency, TVKDB::PlaylistUpdateFrequency::weekly);
    EXPECT_EQ(stored(playlist.id)->updateFrequency, TVKDB::PlaylistUpdateFrequency::weekly);
    EXPECT_FALSE(Playlist::fromDao(*stored(playlist.id)).password.has_value());
}

struct InvalidAddressCase {
    const char* label;
    std::optional<QString> address;

    friend void PrintTo(const InvalidAddressCase& c, std::ostream* out) { *out << c.label; }
};

class PlaylistStoreInvalidAddress : public PlaylistStoreFixture,
                                    public testing::WithParamInterface<InvalidAddressCase> {};

TEST_P(PlaylistStoreInvalidAddress, FailsBeforeAnythingIsSaved) {
    auto playlist = newPlaylist("Home", GetParam().address);
    const auto error = failureOf<PlaylistStoreError>(store.retrievePlaylist(playlist, recorder(playlist.id)));
    EXPECT_EQ(error, PlaylistStoreError::invalidURL());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(count("DbPlaylist"), 0);
    EXPECT_EQ(server.requestCount(), 0u);

    const auto shared = failureOf<PlaylistStoreError>(store.sharePlaylist(playlist, "pw"));
    EXPECT_EQ(shared.kind(), Kind::invalidURL);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaylistStoreInvalidAddress,
                         testing::Values(InvalidAddressCase{"absent", std::nullopt},
                                         InvalidAddressCase{"empty", QString()},
                                         InvalidAddressCase{"space", QStringLiteral("http://h/my list.m3u")},
                                         InvalidAddressCase{"badEscape", QStringLiteral("http://h/%zz.m3u")}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PlaylistStoreRetrieveTest, AFailedDownloadEndsInErrorAndPassesTheDownloadsErrorOn) {
    server.setFallback(ScriptedAnswer::bytes(500, "<html>oops</html>", "text/html"));
    auto playlist = newPlaylist("Home", servedAddress());
    const auto error =
        failureOf<platform::http::HttpError>(store.retrievePlaylist(playlist, recorder(playlist.id)));
    EXPECT_EQ(error.kind(), platform::http::HttpError::Kind::badStatus);
    EXPECT_EQ(states(), (std::vector<State>{State::downloading, State::error}));
    expectEachStateStoredBeforeItsCallback();
    EXPECT_EQ(stored(playlist.id)->playlistProcessingState, State::error);
    EXPECT_TRUE(filesIn(folders().temporary).empty()) << "an error page must not be kept as the playlist";
}

TEST_F(PlaylistStoreRetrieveTest, AnUnreachableHostEndsInError) {
    server.setFallback(ScriptedAnswer::dropConnection());
    auto playlist = newPlaylist("Home", servedAddress());
    const auto error =
        failureOf<platform::http::HttpError>(store.retrievePlaylist(playlist, recorder(playlist.id)));
    EXPECT_EQ(error.kind(), platform::http::HttpError::Kind::transferFailed);
    EXPECT_EQ(states(), (std::vector<State>{State::downloading, State::error}));
    EXPECT_EQ(stored(playlist.id)->playlistProcessingState, State::error);
}

TEST_F(PlaylistStoreRetrieveTest, TransferErrorsCarryNoLoginOfTheAddress) {
    server.setFallback(ScriptedAnswer::bytes(403, "denied", "text/plain"));
    const auto address =
        QString::fromStdString("http://panel-user:panel-secret@127.0.0.1:" + std::to_string(server.port()) +
                               "/get.php?username=panel-user&password=panel-secret&type=m3u");
    auto playlist = newPlaylist("Panel", address);
    const auto error =
        failureOf<platform::http::HttpError>(store.retrievePlaylist(playlist, recorder(playlist.id)));
    const std::string text = error.what();
    EXPECT_EQ(text.find("panel-secret"), std::string::npos) << text;
    EXPECT_EQ(text.find("panel-user"), std::string::npos) << text;
}

TEST_F(PlaylistStoreRetrieveTest, AFileWithoutExtendedAttributesIsUnsupported) {
    server.setFallback(
        ScriptedAnswer::bytes(200, "#EXTM3U\n#EXTINF:-1,Plain\nhttp://s/1.ts\n", "audio/x-mpegurl"));
    auto playlist = newPlaylist("Plain", servedAddress());
    const auto error = failureOf<PlaylistStoreError>(store.retrievePlaylist(playlist, recorder(playlist.id)));
    EXPECT_EQ(error.kind(), Kind::unsupportedFormat);
    EXPECT_EQ(states(), (std::vector<State>{State::downloading, State::parsing, State::error, State::error,
                                            State::error}));
    expectEachStateStoredBeforeItsCallback();
    EXPECT_EQ(stored(playlist.id)->playlistProcessingState, State::error);
    EXPECT_EQ(count("DbSection"), 0);
}

TEST_F(PlaylistStoreRetrieveTest, AnEmptyFileFailsWithTheResolversErrorAndEndsInError) {
    server.setFallback(ScriptedAnswer::bytes(200, "\n\n", "audio/x-mpegurl"));
    auto playlist = newPlaylist("Empty", servedAddress());
    EXPECT_THROW(runTask(store.retrievePlaylist(playlist, recorder(playlist.id))), std::exception);
    EXPECT_EQ(states(), (std::vector<State>{State::downloading, State::parsing, State::error, State::error}));
    EXPECT_EQ(stored(playlist.id)->playlistProcessingState, State::error);
}

TEST_F(PlaylistStoreRetrieveTest, DownloadsIntoThePrivateTemporaryFolderUnderAFreshName) {
    servePlaylist(smallPlaylist());
    auto playlist = newPlaylist("Home", servedAddress("/lists/home.m3u8?token=abc"));
    std::vector<std::filesystem::path> whileParsing;
    runTask(store.retrievePlaylist(playlist, [&](State state) -> QCoro::Task<> {
        if (state == State::parsing) {
            whileParsing = filesIn(folders().temporary);
        }
        co_return;
    }));
    ASSERT_EQ(whileParsing.size(), 1u);
    const std::regex name("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.m3u8");
    EXPECT_TRUE(std::regex_match(whileParsing[0].filename().string(), name)) << whileParsing[0];
    struct stat info {};
    ASSERT_EQ(::stat(folders().temporary.toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// Each add or reload downloads a full copy; none is kept once it is stored or has failed.
TEST_F(PlaylistStoreRetrieveTest, TheTemporaryFolderIsEmptyAfterEachOperation) {
    servePlaylist(smallPlaylist());
    const auto added = addServed("Home");
    EXPECT_TRUE(filesIn(folders().temporary).empty()) << "after an add";
    runTask(store.retrievePlaylist(added, recorder(added.id)));
    EXPECT_TRUE(filesIn(folders().temporary).empty()) << "after a reload";

    server.setFallback(
        ScriptedAnswer::bytes(200, "#EXTM3U\n#EXTINF:-1,Plain\nhttp://a/1\n", "audio/x-mpegurl"));
    auto unsupported = newPlaylist("Plain", servedAddress("/plain.m3u"));
    EXPECT_THROW(runTask(store.retrievePlaylist(unsupported, recorder(unsupported.id))), PlaylistStoreError);
    EXPECT_TRUE(filesIn(folders().temporary).empty()) << "after a failed processing";

    servePlaylist(smallPlaylist());
    auto failingCallback = newPlaylist("Callback", servedAddress("/callback.m3u"));
    calls.clear();
    EXPECT_THROW(runTask(store.retrievePlaylist(failingCallback, recorder(failingCallback.id, {1}))),
                 CallbackFailure);
    EXPECT_TRUE(filesIn(folders().temporary).empty()) << "after a failing callback";
}

struct DestinationCase {
    const char* label;
    const char* address;
    const char* suffix;

    friend void PrintTo(const DestinationCase& c, std::ostream* out) { *out << c.label; }
};

class PlaylistStoreDestination : public PlaylistStoreFixture,
                                 public testing::WithParamInterface<DestinationCase> {};

TEST_P(PlaylistStoreDestination, TakesOnlyAPlainExtension) {
    const auto path = store.downloadDestination(GetParam().address);
    EXPECT_EQ(path.parent_path(), std::filesystem::path(folders().temporary.toStdString()));
    const auto name = path.filename().string();
    const std::regex pattern("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.(.*)");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(name, match, pattern)) << name;
    EXPECT_EQ(match[1].str(), GetParam().suffix);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaylistStoreDestination,
    testing::Values(DestinationCase{"m3u", "http://h/list.m3u", "m3u"},
                    DestinationCase{"noExtension", "http://h/get.php/list", ""},
                    DestinationCase{"phpWithQuery", "http://h/get.php?type=m3u_plus&output=ts", "php"},
                    DestinationCase{"hostOnly", "http://h", ""},
                    DestinationCase{"traversal", "http://h/list.m3u%2F..%2F..%2Fx", ""},
                    DestinationCase{"tooLong", "http://h/list.abcdefghijklmnopq", ""},
                    DestinationCase{"sixteen", "http://h/list.abcdefghijklmnop", "abcdefghijklmnop"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PlaylistStoreRetrieveTest, ReloadKeepsIdEarlierSectionsAndLockAndAddsOnlyNewChannels) {
    servePlaylist(smallPlaylist());
    auto playlist = addServed("Home");
    runTask(store.lockUnlock(playlist, {}));
    const auto firstSections = sectionsOf(playlist.id);
    const auto firstChannels = channelsOf(playlist.id);

    auto entries = smallPlaylist();
    entries.push_back({"news3", "News Three", "News", "http://streams/live/3.ts", ""});
    servePlaylist(entries);
    calls.clear();
    runTask(store.retrievePlaylist(playlist, recorder(playlist.id)));

    EXPECT_EQ(states().back(), State::none);
    const auto sections = sectionsOf(playlist.id);
    EXPECT_EQ(sections.size(), firstSections.size() * 2);
    for (const auto& earlier : firstSections) {
        EXPECT_NE(std::find(sections.begin(), sections.end(), earlier), sections.end());
    }
    const auto channels = channelsOf(playlist.id);
    ASSERT_EQ(channels.size(), firstChannels.size() + 1);
    const auto added =
        std::find_if(channels.begin(), channels.end(), [](const auto& c) { return c.name == "News Three"; });
    ASSERT_NE(added, channels.end());
    EXPECT_EQ(std::count_if(firstChannels.begin(), firstChannels.end(),
                            [&](const auto& c) { return c.sectionId == added->sectionId; }),
              0)
        << "the new channel lands in a new section";
    const auto listed = runTask(store.getPlaylists());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].id, playlist.id);
    EXPECT_TRUE(listed[0].isLocked);
}

TEST_F(PlaylistStoreRetrieveTest, RepeatedAddressesAndChannelsOfOtherPlaylistsAreStoredOnce) {
    std::vector<Entry> entries{
        {"a", "A", "News", "http://streams/live/1.ts", ""},
        {"b", "B", "News", "http://streams/live/1.ts", ""},
        {"c", "C", "Other", "http://streams/live/1.ts", ""},
    };
    servePlaylist(entries);
    const auto first = addServed("First");
    auto channels = channelsOf(first.id);
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0].name, "A");
    EXPECT_EQ(channels[1].name, "C");

    // A and C are stored already; B was only skipped for its section's repeated address, so the
    // new section takes it.
    const auto second = addServed("Second", "/second.m3u");
    channels = channelsOf(second.id);
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].name, "B");
    EXPECT_EQ(sectionsOf(second.id).size(), 2u);
}

struct DuplicateCase {
    const char* label;
    std::function<void(Playlist&, const Playlist&)> copyField;
    Kind kind;

    friend void PrintTo(const DuplicateCase& c, std::ostream* out) { *out << c.label; }
};

class PlaylistStoreDuplicate : public PlaylistStoreFixture,
                               public testing::WithParamInterface<DuplicateCase> {};

TEST_P(PlaylistStoreDuplicate, LeavesTheOtherPlaylistUntouchedAndDownloadsNothing) {
    servePlaylist(smallPlaylist());
    auto existing = addServed("Home");
    execute("UPDATE DbPlaylist SET TicketId = 'T-1'");
    const auto before = stored(existing.id);
    const auto requests = server.requestCount();

    auto other = newPlaylist("Other", servedAddress("/other.m3u"));
    existing.ticketId = QStringLiteral("T-1");
    GetParam().copyField(other, existing);
    const auto error = failureOf<PlaylistStoreError>(store.retrievePlaylist(other, recorder(other.id)));
    EXPECT_EQ(error.kind(), GetParam().kind);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(server.requestCount(), requests);
    EXPECT_FALSE(stored(other.id).has_value());
    EXPECT_EQ(stored(existing.id), before);

    const auto imported =
        failureOf<PlaylistStoreError>(store.importSharedPlaylist(other, recorder(other.id)));
    EXPECT_EQ(imported.kind(), GetParam().kind);
    EXPECT_EQ(stored(existing.id), before);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, PlaylistStoreDuplicate,
    testing::Values(
        DuplicateCase{"name", [](Playlist& p, const Playlist& e) { p.name = e.name; }, Kind::duplicateName},
        DuplicateCase{"shareCode", [](Playlist& p, const Playlist& e) { p.ticketId = e.ticketId; },
                      Kind::duplicateTicketId},
        DuplicateCase{"address", [](Playlist& p, const Playlist& e) { p.m3uUrl = e.m3uUrl; },
                      Kind::duplicateAddress}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PlaylistStoreRetrieveTest, AFailingChannelWriteStoresNothingOfTheRunAndEndsInError) {
    auto entries = smallPlaylist();
    entries.push_back({"x", "Poison", "News", "http://streams/live/9.ts", ""});
    servePlaylist(entries);
    execute("CREATE TRIGGER PoisonChannel BEFORE INSERT ON DbChannel WHEN NEW.Name = 'Poison'\n"
            "BEGIN SELECT RAISE(ABORT, 'poisoned row'); END");
    auto playlist = newPlaylist("Home", servedAddress());
    const auto error =
        failureOf<TVKDB::BatchInsertError>(store.retrievePlaylist(playlist, recorder(playlist.id)));
    EXPECT_EQ(error.errors().size(), 1u);
    EXPECT_EQ(states(), (std::vector<State>{State::downloading, State::parsing, State::processing,
                                            State::saving, State::error, State::error}));
    EXPECT_EQ(stored(playlist.id)->playlistProcessingState, State::error);
    EXPECT_EQ(count("DbSection"), 0);
    EXPECT_EQ(count("DbChannel"), 0);
}

TEST_F(PlaylistStoreRetrieveTest, AFailingStateSaveEndsInErrorWithTheSavesError) {
    servePlaylist(smallPlaylist());
    execute("CREATE TRIGGER NoProcessing BEFORE UPDATE ON DbPlaylist WHEN NEW.PlaylistProcessingState = 2\n"
            "BEGIN SELECT RAISE(ABORT, 'no processing'); END");
    auto playlist = newPlaylist("Home", servedAddress());
    EXPECT_THROW(runTask(store.retrievePlaylist(playlist, recorder(playlist.id))),
                 platform::sql::DatabaseError);
    EXPECT_EQ(states(), (std::vector<State>{State::downloading, State::parsing, State::error, State::error}));
    EXPECT_EQ(stored(playlist.id)->playlistProcessingState, State::error);
}

TEST_F(PlaylistStoreRetrieveTest, WhenTheErrorSaveFailsTheLastSavedStateStays) {
    server.setFallback(
        ScriptedAnswer::bytes(200, "#EXTM3U\n#EXTINF:-1,Plain\nhttp://s/1.ts\n", "audio/x-mpegurl"));
    execute("CREATE TRIGGER NoError BEFORE UPDATE ON DbPlaylist WHEN NEW.PlaylistProcessingState = 1\n"
            "BEGIN SELECT RAISE(ABORT, 'no error state'); END");
    auto playlist = newPlaylist("Home", servedAddress());
    EXPECT_THROW(runTask(store.retrievePlaylist(playlist, recorder(playlist.id))),
                 platform::sql::DatabaseError);
    EXPECT_EQ(states(), (std::vector<State>{State::downloading, State::parsing}));
    EXPECT_EQ(stored(playlist.id)->playlistProcessingState, State::parsing);
}

struct CallbackFailureCase {
    const char* label;
    std::set<std::size_t> failAt;
    std::vector<State> expected;

    friend void PrintTo(const CallbackFailureCase& c, std::ostream* out) { *out << c.label; }
};

class PlaylistStoreCallbackFailure : public PlaylistStoreFixture,
                                     public testing::WithParamInterface<CallbackFailureCase> {};

TEST_P(PlaylistStoreCallbackFailure, EndsTheOperationWithTheCallbacksError) {
    servePlaylist(smallPlaylist());
    auto playlist = newPlaylist("Home", servedAddress());
    EXPECT_THROW(runTask(store.retrievePlaylist(playlist, recorder(playlist.id, GetParam().failAt))),
                 CallbackFailure);
    EXPECT_EQ(states(), GetParam().expected);
    EXPECT_EQ(stored(playlist.id)->playlistProcessingState, State::error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaylistStoreCallbackFailure,
    testing::Values(CallbackFailureCase{"atDownloading", {0}, {State::downloading, State::error}},
                    CallbackFailureCase{"atDownloadingAndError", {0, 1}, {State::downloading, State::error}},
                    CallbackFailureCase{
                        "atParsing", {1}, {State::downloading, State::parsing, State::error, State::error}},
                    CallbackFailureCase{"atSaving",
                                        {3},
                                        {State::downloading, State::parsing, State::processing, State::saving,
                                         State::error, State::error}},
                    CallbackFailureCase{"atNone",
                                        {4},
                                        {State::downloading, State::parsing, State::processing, State::saving,
                                         State::none, State::error, State::error}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PlaylistStoreRetrieveTest, APlaylistDeletedDuringTheDownloadIsNotBroughtBack) {
    servePlaylist(smallPlaylist());
    auto playlist = newPlaylist("Home", servedAddress());
    auto deleting = [&](State state) -> QCoro::Task<> {
        calls.push_back({state, std::nullopt});
        if (state == State::downloading) {
            co_await store.deletePlaylist(playlist);
        }
    };
    const auto error = failureOf<PlaylistStoreError>(store.retrievePlaylist(playlist, deleting));
    EXPECT_EQ(error.kind(), Kind::notFound);
    EXPECT_EQ(states(), (std::vector<State>{State::downloading}));
    EXPECT_FALSE(stored(playlist.id).has_value());
    EXPECT_EQ(count("DbSection"), 0);
}

TEST_F(PlaylistStoreRetrieveTest, ProcessingAnUnknownPlaylistChangesNothing) {
    const auto file = std::filesystem::path(root.path().toStdString()) / "list.m3u";
    std::ofstream(file) << playlistText(smallPlaylist());
    auto playlist = newPlaylist("Unknown", std::nullopt);
    const auto error =
        failureOf<PlaylistStoreError>(store.processPlaylist(playlist, file, recorder(playlist.id)));
    EXPECT_EQ(error.kind(), Kind::notFound);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(count("DbPlaylist"), 0);
    EXPECT_EQ(count("DbSection"), 0);
}

TEST_F(PlaylistStoreRetrieveTest, ProcessingUsesOnlyTheIdAndTheStoredRecord) {
    servePlaylist(smallPlaylist());
    const auto existing = addServed("Home");
    const auto file = std::filesystem::path(root.path().toStdString()) / "list.m3u";
    auto entries = smallPlaylist();
    entries.push_back({"n9", "Nine", "Extra", "http://streams/live/9.ts", ""});
    std::ofstream(file) << playlistText(entries);

    auto stale = existing;
    stale.name = QStringLiteral("Renamed elsewhere");
    stale.m3uUrl.reset();
    runTask(store.processPlaylist(stale, file, recorder(existing.id)));
    EXPECT_EQ(states().back(), State::none);
    const auto record = stored(existing.id);
    EXPECT_EQ(record->name, "Home");
    EXPECT_EQ(record->m3uUrl, existing.m3uUrl->toStdString());
    EXPECT_EQ(channelsOf(existing.id).size(), 6u);
}

} // namespace
} // namespace playliststoretests
