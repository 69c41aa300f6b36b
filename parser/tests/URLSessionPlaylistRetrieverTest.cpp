/*
 * Tests URLSessionPlaylistRetriever against a loopback HTTP server. A successful download lands
 * byte for byte at the destination. A bad status, a transfer cut short or an unwritable
 * destination each raise an HttpError of a matching kind and leave no file behind. Each test
 * routes a handler on the fixture's server, then calls retrieve with a URL from that server and a
 * path inside a temporary folder.
 */
#include "parser/URLSessionPlaylistRetriever.hpp"

#include "parser/tests/TestFiles.hpp"
#include "platform/http/HttpError.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

namespace TVKParser {
namespace {

using platform::http::HttpError;
using platform::http::testing::LoopbackServer;
using testing::TemporaryFolder;

class URLSessionPlaylistRetrieverTest : public ::testing::Test {
protected:
    // Runs a retrieval that must fail and returns its HttpError. A retrieval that returns normally
    // becomes a runtime_error, so the test fails instead of inspecting a meaningless error.
    HttpError retrieveFailure(const std::string& url, const std::filesystem::path& destination) {
        try {
            retriever.retrieve(url, destination);
        } catch (const HttpError& error) {
            return error;
        }
        throw std::runtime_error("the retrieval did not fail");
    }

    // Members are built in declaration order, so the folder exists before destination is derived
    // from its path. The folder is also destroyed last, after the server and the retriever.
    TemporaryFolder folder;
    LoopbackServer loopback;
    URLSessionPlaylistRetriever retriever;
    std::filesystem::path destination = folder.path() / "0A1B2C3D-0000-4000-8000-000000000000.m3u";
};

TEST_F(URLSessionPlaylistRetrieverTest, StoresThePlaylistAtTheDestination) {
    const std::string playlist = "#EXTM3U\n#EXTINF:-1 group-title=\"News\",BBC\nhttp://example.com/1\n";
    loopback.route("/get.php", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(playlist, "audio/x-mpegurl");
    });

    retriever.retrieve(loopback.url("/get.php?username=u&password=p"), destination);

    EXPECT_EQ(testing::readFile(destination), playlist);
}

TEST_F(URLSessionPlaylistRetrieverTest, AnErrorPageIsNoPlaylist) {
    loopback.route("/list.m3u", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("<html><body>Not Found</body></html>", "text/html");
    });

    const HttpError error = retrieveFailure(loopback.url("/list.m3u"), destination);

    EXPECT_EQ(error.kind(), HttpError::Kind::badStatus);
    EXPECT_EQ(error.status(), 404);
    EXPECT_FALSE(std::filesystem::exists(destination));
}

TEST_F(URLSessionPlaylistRetrieverTest, ADownloadThatFailsMidwayCreatesNoFile) {
    loopback.route("/list.m3u", [](const httplib::Request&, httplib::Response& res) {
        // The provider declares 50000 bytes but returns false once past its first chunk, so the
        // body ends incomplete. The retriever must then report transferFailed and remove any
        // partial file, which the empty-folder check confirms.
        res.set_content_provider(50000, "audio/x-mpegurl",
                                 [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (offset > 0) {
                                         return false;
                                     }
                                     const std::string part = "#EXTM3U\n#EXTINF:-1,A\nhttp://a\n";
                                     sink.write(part.data(), part.size());
                                     return true;
                                 });
    });

    const HttpError error = retrieveFailure(loopback.url("/list.m3u"), destination);

    EXPECT_EQ(error.kind(), HttpError::Kind::transferFailed);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(URLSessionPlaylistRetrieverTest, ADestinationInAMissingFolderFails) {
    loopback.route("/list.m3u", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("#EXTM3U\n", "audio/x-mpegurl");
    });

    // The parent folder does not exist, so writing fails. The kind is fileSystem even though the
    // HTTP exchange succeeded, and nothing appears in the temporary folder.
    const HttpError error = retrieveFailure(loopback.url("/list.m3u"), folder.path() / "missing" / "x.m3u");

    EXPECT_EQ(error.kind(), HttpError::Kind::fileSystem);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(URLSessionPlaylistRetrieverTest, WorksThroughThePlaylistRetrieverInterface) {
    loopback.route("/a.m3u", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("#EXTM3U\n", "audio/x-mpegurl");
    });
    // Calling through a const base reference checks that retrieve is reachable through
    // PlaylistRetriever and usable on a const object.
    const PlaylistRetriever& any = retriever;

    any.retrieve(loopback.url("/a.m3u"), destination);

    EXPECT_EQ(testing::readFile(destination), "#EXTM3U\n");
}

} // namespace
} // namespace TVKParser
