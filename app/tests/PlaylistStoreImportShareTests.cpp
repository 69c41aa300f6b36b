/*
 * Tests two flows against the loopback server that the fixture's share service is mapped to:
 * importing a shared playlist by ticket code, and sharing a playlist by upload. Import fetches the
 * file from the share endpoint and keeps it in the documents folder with owner-only permissions.
 * It then processes the file like an added playlist and saves error states when a step fails.
 * Sharing downloads the playlist from its address or reads its kept file, then posts it as a
 * multipart upload without creating a record. The failure tests check which error comes out, which
 * states the callback saw, and that no request or file is left behind.
 */
#include "PlaylistStoreFixture.hpp"
#include "app/Stores/PlaylistStoreError.hpp"
#include "backend/APIError.hpp"
#include "platform/http/ErrorChain.hpp"
#include "platform/http/HttpError.hpp"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace playliststoretests {
namespace {

class PlaylistStoreImportTest : public PlaylistStoreFixture {
protected:
    // The address lies under the reserved .invalid domain with a random UUID, so it cannot be
    // downloaded; these playlists are reached by ticket code and password instead.
    static Playlist byCode(const QString& name, std::optional<QString> code,
                           std::optional<QString> password) {
        auto playlist = newPlaylist(name, QStringLiteral("https://share.invalid/") +
                                              QUuid::createUuid().toString(QUuid::WithoutBraces));
        playlist.ticketId = std::move(code);
        playlist.password = std::move(password);
        return playlist;
    }

    // Reads the whole file as text for a byte-for-byte comparison with what the server served.
    static std::string contentOf(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(PlaylistStoreImportTest, FetchesWritesAndProcessesTheSharedFile) {
    const auto text = playlistText(smallPlaylist());
    // Served as the fallback, so the share endpoint answers with the playlist text as a generic
    // binary file.
    server.setFallback(ScriptedAnswer::bytes(200, text, "application/octet-stream"));
    auto playlist = byCode("Shared", QStringLiteral("T-77"), QStringLiteral("p@ss word"));
    runTask(store.importSharedPlaylist(playlist, recorder(playlist.id)));

    EXPECT_EQ(states(), (std::vector<State>{State::downloading, State::parsing, State::processing,
                                            State::saving, State::none}));
    expectEachStateStoredBeforeItsCallback();
    ASSERT_EQ(server.requestCount(), 1u);
    const auto request = server.requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/api/m3u/share");
    // Only the presence of the parameters is checked, not the value of uniqueId.
    EXPECT_NE(request.query.find("ticketId=T-77"), std::string::npos);
    EXPECT_NE(request.query.find("uniqueId="), std::string::npos);

    // Exactly one file is expected: the fetched playlist, kept under a 36-character stem (the
    // length of a hyphenated UUID) with the .m3u extension.
    const auto files = filesIn(folders().documents);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".m3u");
    EXPECT_EQ(files[0].stem().string().size(), 36u);
    EXPECT_EQ(contentOf(files[0]), text);
    struct stat info {};
    ASSERT_EQ(::stat(folders().documents.toLocal8Bit().constData(), &info), 0);
    // Masking with 0777 drops the file-type bits of st_mode and leaves the permission bits: 0700
    // for the folder and 0600 for the file.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(files[0].c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the imported file is owner-only";

    const auto record = stored(playlist.id);
    ASSERT_TRUE(record && record->localPath);
    // The stored local path is a file URL, so it is turned back into a local path before the
    // comparison.
    EXPECT_EQ(QUrl(QString::fromStdString(*record->localPath)).toLocalFile().toStdString(),
              files[0].string());
    EXPECT_EQ(record->ticketId, "T-77");
    EXPECT_EQ(channelsOf(playlist.id).size(), 5u);
    const auto listed = runTask(store.getPlaylists());
    ASSERT_EQ(listed.size(), 1u);
    // getPlaylists does not hand the password back, even right after an import that used one.
    EXPECT_FALSE(listed[0].password.has_value());
}

TEST_F(PlaylistStoreImportTest, TwoImportsOfTheSamePlaylistWriteTwoFiles) {
    server.setFallback(ScriptedAnswer::bytes(200, playlistText(smallPlaylist()), "application/octet-stream"));
    auto playlist = byCode("Shared", QStringLiteral("T-1"), QStringLiteral("pw"));
    runTask(store.importSharedPlaylist(playlist, recorder(playlist.id)));
    // The same playlist, with the same id, is imported twice: each import keeps its own file under
    // a new name, while the record count stays at one.
    runTask(store.importSharedPlaylist(playlist, recorder(playlist.id)));
    const auto files = filesIn(folders().documents);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_NE(files[0].filename(), files[1].filename());
    EXPECT_EQ(count("DbPlaylist"), 1);
}

TEST_F(PlaylistStoreImportTest, WithoutAPasswordNothingIsFetchedAndTheRecordEndsInError) {
    // With no password, the import is expected to fail before any request is made.
    auto playlist = byCode("Shared", QStringLiteral("T-1"), std::nullopt);
    // A known retrieve date is set so the date can be checked after the error save.
    playlist.lastRetrieveDate = QDateTime::fromSecsSinceEpoch(1500000000, Qt::UTC);
    EXPECT_THROW(runTask(store.importSharedPlaylist(playlist, recorder(playlist.id))), std::exception);
    EXPECT_EQ(server.requestCount(), 0u);
    // Downloading and parsing are followed by error three times, with no fetch made at any point.
    EXPECT_EQ(states(), (std::vector<State>{State::downloading, State::parsing, State::error, State::error,
                                            State::error}));
    const auto record = stored(playlist.id);
    EXPECT_EQ(record->playlistProcessingState, State::error);
    // The record still has a local path even though no file was written to the documents folder.
    EXPECT_TRUE(record->localPath.has_value());
    EXPECT_EQ(record->lastRetrieveDate, TVKDB::Date(std::chrono::seconds(1500000000)))
        << "the import's error save returns to the date of its first save";
    EXPECT_TRUE(filesIn(folders().documents).empty());
}

TEST_F(PlaylistStoreImportTest, AFailedFetchEndsInErrorWithTheServicesError) {
    // The 404 answer comes back through the HTTP client, and findError digs the service's APIError
    // out of the HttpError's chain.
    server.setFallback(ScriptedAnswer::json(404, "{}"));
    auto playlist = byCode("Shared", QStringLiteral("T-404"), QStringLiteral("pw"));
    const auto error =
        failureOf<platform::http::HttpError>(store.importSharedPlaylist(playlist, recorder(playlist.id)));
    const auto api = platform::http::findError<TVKAPI::APIError>(error);
    ASSERT_TRUE(api.has_value());
    EXPECT_EQ(*api, TVKAPI::APIError::notFound());
    // The failure ends the run after downloading: one error callback follows, with the error state
    // already stored.
    EXPECT_EQ(states(), (std::vector<State>{State::downloading, State::error}));
    expectEachStateStoredBeforeItsCallback();
    const auto record = stored(playlist.id);
    EXPECT_EQ(record->playlistProcessingState, State::error);
    EXPECT_TRUE(record->localPath.has_value());
    EXPECT_TRUE(filesIn(folders().documents).empty());
}

TEST_F(PlaylistStoreImportTest, ACallbackFailureAfterTheFirstSaveEndsInError) {
    auto playlist = byCode("Shared", QStringLiteral("T-1"), QStringLiteral("pw"));
    // failAt {0} makes the downloading callback throw; the store reports error as call 1 and then
    // passes the CallbackFailure on unchanged.
    EXPECT_THROW(runTask(store.importSharedPlaylist(playlist, recorder(playlist.id, {0}))), CallbackFailure);
    EXPECT_EQ(states(), (std::vector<State>{State::downloading, State::error}));
    EXPECT_EQ(stored(playlist.id)->playlistProcessingState, State::error);
    // No answer is scripted, and none is needed, because the failure comes before any fetch.
    EXPECT_EQ(server.requestCount(), 0u);
}

class PlaylistStoreShareTest : public PlaylistStoreFixture {};

TEST_F(PlaylistStoreShareTest, UploadsTheFileAsItsAddressServesItNow) {
    const auto text = playlistText(smallPlaylist());
    // Queued answers are used in order: the first serves the download, and the second answers the
    // upload with the new ticket id.
    server.enqueue(ScriptedAnswer::bytes(200, text, "audio/x-mpegurl"));
    server.enqueue(ScriptedAnswer::json(200, R"({"ticketId":"T-900"})"));
    auto playlist = newPlaylist("Home", servedAddress("/lists/home.m3u"));
    const auto response = runTask(store.sharePlaylist(playlist, QStringLiteral("secret pw")));
    EXPECT_EQ(response.ticketId, "T-900");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/lists/home.m3u");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].path, "/api/m3u/share/file");
    // The multipart parts come in this order: the password first, then the file holding exactly
    // the downloaded text.
    ASSERT_EQ(requests[1].parts.size(), 2u);
    EXPECT_EQ(requests[1].parts[0].name, "password");
    EXPECT_EQ(requests[1].parts[0].content, "secret pw");
    EXPECT_EQ(requests[1].parts[1].name, "file");
    EXPECT_EQ(requests[1].parts[1].content, text);
    EXPECT_EQ(count("DbPlaylist"), 0) << "sharing touches no record";
    EXPECT_TRUE(filesIn(folders().temporary).empty()) << "the uploaded copy is not kept";
}

TEST_F(PlaylistStoreShareTest, AnImportedPlaylistsMarkerAddressFailsTheDownload) {
    auto playlist = newPlaylist("Shared", QStringLiteral("https://share.invalid/") +
                                              QUuid::createUuid().toString(QUuid::WithoutBraces));
    // The upload would succeed if it were reached; the HttpError with zero requests shows that the
    // failure comes from downloading the .invalid address, before any upload.
    server.setFallback(ScriptedAnswer::json(200, R"({"ticketId":"never"})"));
    EXPECT_THROW(runTask(store.sharePlaylist(playlist, QStringLiteral("pw"))), platform::http::HttpError);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(PlaylistStoreShareTest, AFailedUploadPassesTheServicesErrorOn) {
    server.enqueue(ScriptedAnswer::bytes(200, playlistText(smallPlaylist()), "audio/x-mpegurl"));
    server.setFallback(ScriptedAnswer::json(500, "{}"));
    auto playlist = newPlaylist("Home", servedAddress());
    EXPECT_THROW(runTask(store.sharePlaylist(playlist, QStringLiteral("pw"))), platform::http::HttpError);
    // Nothing is left in the temporary folder, even when the upload fails.
    EXPECT_TRUE(filesIn(folders().temporary).empty());
}

TEST_F(PlaylistStoreShareTest, AnImportedPlaylistSharesItsKeptFileWithoutADownload) {
    const auto text = playlistText(smallPlaylist());
    // Only one answer is queued, for the import's fetch; the later upload gets its own queued
    // answer.
    server.enqueue(ScriptedAnswer::bytes(200, text, "application/octet-stream"));
    auto playlist = newPlaylist("Shared", QStringLiteral("https://share.invalid/") +
                                              QUuid::createUuid().toString(QUuid::WithoutBraces));
    playlist.ticketId = QStringLiteral("T-1");
    playlist.password = QStringLiteral("pw");
    runTask(store.importSharedPlaylist(playlist, [](State) -> QCoro::Task<> { co_return; }));
    const auto record = stored(playlist.id);
    ASSERT_TRUE(record && record->localPath);
    // A copy of the playlist given the kept file's path from its record.
    auto imported = playlist;
    imported.localPath = QString::fromStdString(*record->localPath);

    server.enqueue(ScriptedAnswer::json(200, R"({"ticketId":"T-2"})"));
    const auto response = runTask(store.sharePlaylist(imported, QStringLiteral("again")));
    EXPECT_EQ(response.ticketId, "T-2");
    const auto requests = server.requests();
    // Two requests in all, the import's fetch and the upload: sharing an imported playlist reads
    // its kept file and makes no download.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].path, "/api/m3u/share/file");
    ASSERT_EQ(requests[1].parts.size(), 2u);
    EXPECT_EQ(requests[1].parts[1].content, text);
}

TEST_F(PlaylistStoreShareTest, AKeptFileOutsideTheDocumentsFolderIsNotShared) {
    // The test creates both folders itself before writing into them.
    QDir().mkpath(folders().temporary);
    QDir().mkpath(folders().documents);
    const auto outside = QDir(folders().temporary).filePath(QStringLiteral("elsewhere.m3u"));
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#EXTM3U\n");
    }
    const auto link = QDir(folders().documents).filePath(QStringLiteral("link.m3u"));
    // A symbolic link inside the documents folder that points to the file outside it.
    ASSERT_TRUE(QFile::link(outside, link));
    // Three refused cases: a file outside the documents folder, a link inside it that leads
    // outside, and a path inside it that does not exist.
    for (const auto& path : {outside, link, QDir(folders().documents).filePath(QStringLiteral("gone.m3u"))}) {
        // The playlist also has a served address, so the zero request count below shows that the
        // store did not download from it instead.
        auto playlist = newPlaylist("Shared", servedAddress());
        playlist.localPath = QUrl::fromLocalFile(path).toString();
        try {
            runTask(store.sharePlaylist(playlist, QStringLiteral("pw")));
            // Reached only when sharing did not throw; exceptions other than PlaylistStoreError
            // escape and fail the test.
            ADD_FAILURE() << path.toStdString();
        } catch (const PlaylistStoreError& error) {
            EXPECT_EQ(error.kind(), PlaylistStoreError::Kind::notFound);
        }
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

} // namespace
} // namespace playliststoretests
