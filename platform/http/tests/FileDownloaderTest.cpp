#include "platform/http/FileDownloader.hpp"

#include "platform/http/HttpError.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"

#include <atomic>
#include <cstdlib>
#include <curl/curl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <iterator>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::http {
namespace {

namespace fs = std::filesystem;
using testing::LoopbackServer;

class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "taloven-download-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_path)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

private:
    fs::path m_path;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// A loopback port that nothing listens on.
int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

HttpError downloadFailure(const std::string& url, const fs::path& destination,
                          const CancellationToken& cancel = CancellationToken()) {
    try {
        FileDownloader().download(url, destination, cancel);
    } catch (const HttpError& error) {
        return error;
    }
    throw std::runtime_error("the download did not fail");
}

class FileDownloaderTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    LoopbackServer loopback;
    fs::path destination = folder.path() / "playlist.m3u";
};

TEST_F(FileDownloaderTest, StoresTheWholeBodyAndLeavesNoPartialFile) {
    std::string body;
    for (int i = 0; i < 200000; ++i) {
        body += static_cast<char>(i * 7 % 256);
    }
    loopback.route("/list.m3u", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/octet-stream");
    });

    FileDownloader().download(loopback.url("/list.m3u"), destination);

    EXPECT_EQ(readFile(destination), body);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"playlist.m3u"});
}

TEST_F(FileDownloaderTest, ReplacesAnExistingDestinationOnSuccess) {
    writeFile(destination, "old");
    loopback.route("/new", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("new", "text/plain");
    });

    FileDownloader().download(loopback.url("/new"), destination);

    EXPECT_EQ(readFile(destination), "new");
}

TEST_F(FileDownloaderTest, AnEmptySuccessfulAnswerGivesAnEmptyFile) {
    loopback.route("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });

    FileDownloader().download(loopback.url("/empty"), destination);

    EXPECT_TRUE(fs::exists(destination));
    EXPECT_EQ(fs::file_size(destination), 0U);
}

TEST_F(FileDownloaderTest, FollowsRedirectsToHttp) {
    loopback.route("/moved",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/final", 302); });
    loopback.route("/final", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("#EXTM3U\n", "audio/x-mpegurl");
    });

    FileDownloader().download(loopback.url("/moved"), destination);

    EXPECT_EQ(readFile(destination), "#EXTM3U\n");
}

struct StatusCase {
    int status;
    std::string body;
};

class FileDownloaderStatusTest : public FileDownloaderTest,
                                 public ::testing::WithParamInterface<StatusCase> {};

TEST_P(FileDownloaderStatusTest, AnswerOutside2xxFailsWithItsStatusAndLeavesNoFile) {
    const StatusCase& c = GetParam();
    loopback.route("/answer", [&](const httplib::Request&, httplib::Response& res) {
        res.status = c.status;
        if (!c.body.empty()) {
            res.set_content(c.body, "text/html");
        }
    });

    const HttpError error = downloadFailure(loopback.url("/answer"), destination);

    EXPECT_EQ(error.kind(), HttpError::Kind::badStatus);
    EXPECT_EQ(error.status(), c.status);
    EXPECT_NE(std::string(error.what()).find(std::to_string(c.status)), std::string::npos);
    EXPECT_TRUE(folder.entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Statuses, FileDownloaderStatusTest,
                         ::testing::Values(StatusCase{404, "<html><body>Not Found</body></html>"},
                                           StatusCase{403, ""}, StatusCase{500, "oops"}, StatusCase{304, ""},
                                           StatusCase{401, "login"}),
                         [](const auto& info) { return "Status" + std::to_string(info.param.status); });

TEST_F(FileDownloaderTest, AFailedDownloadKeepsAnExistingDestination) {
    writeFile(destination, "previous playlist");
    loopback.route("/gone", [](const httplib::Request&, httplib::Response& res) { res.status = 410; });

    EXPECT_EQ(downloadFailure(loopback.url("/gone"), destination).kind(), HttpError::Kind::badStatus);

    EXPECT_EQ(readFile(destination), "previous playlist");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"playlist.m3u"});
}

TEST_F(FileDownloaderTest, ABodyCutMidwayFailsAndLeavesNoFile) {
    loopback.route("/cut", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(100000, "text/plain",
                                 [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (offset > 0) {
                                         return false; // drop the connection after the first part
                                     }
                                     const std::string part(1000, 'x');
                                     sink.write(part.data(), part.size());
                                     return true;
                                 });
    });

    const HttpError error = downloadFailure(loopback.url("/cut"), destination);

    EXPECT_EQ(error.kind(), HttpError::Kind::transferFailed);
    EXPECT_EQ(error.curlCode(), static_cast<int>(CURLE_PARTIAL_FILE));
    EXPECT_TRUE(folder.entries().empty());
}

TEST_F(FileDownloaderTest, RefusedConnectionIsATransferFailureWithTheCurlCode) {
    const std::string url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/list.m3u";

    const HttpError error = downloadFailure(url, destination);

    EXPECT_EQ(error.kind(), HttpError::Kind::transferFailed);
    EXPECT_EQ(error.curlCode(), static_cast<int>(CURLE_COULDNT_CONNECT));
    EXPECT_TRUE(folder.entries().empty());
}

TEST_F(FileDownloaderTest, ErrorsNeverCarryTheAddressOrItsQuery) {
    loopback.route("/get.php", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(closedPort()) + "/get.php?username=alice&password=s3cr3t";

    for (const std::string& url : {loopback.url("/get.php?username=alice&password=s3cr3t"), refused}) {
        const std::string message = downloadFailure(url, destination).what();
        EXPECT_EQ(message.find("s3cr3t"), std::string::npos) << message;
        EXPECT_EQ(message.find("alice"), std::string::npos) << message;
        EXPECT_EQ(message.find("127.0.0.1"), std::string::npos) << message;
    }
}

TEST_F(FileDownloaderTest, OnlyHttpAndHttpsAddressesAreFetched) {
    for (const std::string url : {"file:///etc/hostname", "ftp://127.0.0.1/list.m3u", "not an address", ""}) {
        EXPECT_EQ(downloadFailure(url, destination).kind(), HttpError::Kind::invalidAddress) << url;
    }
    EXPECT_TRUE(folder.entries().empty());
}

TEST_F(FileDownloaderTest, ARedirectToAnotherSchemeIsRefused) {
    loopback.route("/sneaky", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file:///etc/hostname", 302);
    });

    const HttpError error = downloadFailure(loopback.url("/sneaky"), destination);

    EXPECT_EQ(error.kind(), HttpError::Kind::transferFailed);
    EXPECT_EQ(error.curlCode(), static_cast<int>(CURLE_UNSUPPORTED_PROTOCOL));
    EXPECT_TRUE(folder.entries().empty());
}

TEST_F(FileDownloaderTest, ADestinationInAMissingFolderIsAFileSystemError) {
    loopback.route("/list.m3u", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("#EXTM3U\n", "audio/x-mpegurl");
    });

    const HttpError error =
        downloadFailure(loopback.url("/list.m3u"), folder.path() / "missing" / "list.m3u");

    EXPECT_EQ(error.kind(), HttpError::Kind::fileSystem);
    ASSERT_TRUE(error.underlying());
    try {
        std::rethrow_exception(error.underlying());
    } catch (const fs::filesystem_error& underlying) {
        EXPECT_EQ(underlying.code(), std::errc::no_such_file_or_directory);
    }
    EXPECT_TRUE(folder.entries().empty());
}

TEST_F(FileDownloaderTest, CancelledBeforeTheStartSendsNoRequest) {
    std::atomic<int> requests = 0;
    loopback.route("/list.m3u", [&](const httplib::Request&, httplib::Response& res) {
        ++requests;
        res.set_content("#EXTM3U\n", "audio/x-mpegurl");
    });
    CancellationToken cancel;
    cancel.cancel();

    EXPECT_EQ(downloadFailure(loopback.url("/list.m3u"), destination, cancel).kind(),
              HttpError::Kind::cancelled);

    EXPECT_EQ(requests, 0);
    EXPECT_TRUE(folder.entries().empty());
}

TEST_F(FileDownloaderTest, CancelledMidwayStopsTheTransferAndLeavesNoFile) {
    CancellationToken cancel;
    loopback.route("/endless", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider(
            "text/plain", [&, calls = 0](std::size_t, httplib::DataSink& sink) mutable {
                const std::string part(4096, 'x');
                if (!sink.write(part.data(), part.size())) {
                    return false;
                }
                if (++calls == 1) {
                    cancel.cancel(); // the caller gives up after the first part arrived
                }
                if (calls == 10000) {
                    sink.done();
                }
                return true;
            });
    });

    const HttpError error = downloadFailure(loopback.url("/endless"), destination, cancel);

    EXPECT_EQ(error.kind(), HttpError::Kind::cancelled);
    EXPECT_TRUE(folder.entries().empty());
}

} // namespace
} // namespace platform::http
