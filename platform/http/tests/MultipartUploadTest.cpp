/*
 * Sends multipart forms through the real client to a loopback server and checks the parts as they
 * arrived: their order, names, file names, binary content kept intact, and content types taken
 * from the file extension. It also checks that a file over ten million bytes arrives whole and
 * that an empty form is still sent as a multipart POST. Files that cannot be sent must fail with
 * multipartEncoding before any request reaches the server. The fixture gives each test its own
 * temporary folder, server, client, and a serializer that returns the raw body.
 */
#include "platform/http/DataResponseSerializer.hpp"
#include "platform/http/HttpClient.hpp"
#include "platform/http/HttpError.hpp"
#include "platform/http/MultipartForm.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace platform::http {
namespace {

using testing::LoopbackServer;
using testing::ScriptedAnswer;

class MultipartUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // A random suffix keeps concurrent runs from sharing, or deleting, each other's files.
        folder = std::filesystem::temp_directory_path() / ("taloven-multipart-" + std::to_string(random()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path write(const std::string& name, const std::string& content) {
        const auto path = folder / name;
        // Binary mode writes the bytes unchanged, including the embedded NUL and CR LF that the
        // tests compare.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    std::filesystem::path folder;
    LoopbackServer server;
    HttpClient client;
    DataResponseSerializer bytes;
};

TEST_F(MultipartUploadTest, PartsArriveInOrderWithNamesFileNamesAndTypes) {
    MultipartForm form;
    // The value comes first and the field name second: this adds a field named "password" with the
    // content "pass word".
    form.append("pass word", "password");
    // The explicit length 8 keeps the embedded NUL, so binary content is checked byte for byte.
    form.appendFile(write("Logs.zip", std::string("PK\x03\x04\0zip", 8)), "file");
    form.appendFile(write("DeviceInfo.txt", "model: x\r\n"), "file");
    // The extension is in capitals but still maps to the m3u type, and the file name arrives
    // exactly as written.
    form.appendFile(write("list.M3U", "#EXTM3U\n"), "file");
    form.appendFile(write("data.unknownext", "?"), "file");
    form.append("", "empty");
    server.enqueue(ScriptedAnswer::json(200, R"({"ticketId":"1"})"));

    client.send(HttpRequest::upload(server.url("/api/m3u/share/file"), form), bytes);

    const auto request = server.requests().at(0);
    EXPECT_EQ(request.method, "POST");
    // rfind with position 0 is a prefix test; the boundary value itself differs from request to
    // request.
    EXPECT_EQ(request.header("Content-Type").value_or("").rfind("multipart/form-data; boundary=", 0), 0u);
    const auto parts = request.parts;
    ASSERT_EQ(parts.size(), 6u);

    EXPECT_EQ(parts[0].name, "password");
    // A plain field carries neither a file name nor a content type, so both stay unset on the
    // server side.
    EXPECT_FALSE(parts[0].fileName);
    EXPECT_FALSE(parts[0].contentType);
    EXPECT_EQ(parts[0].content, "pass word");

    struct Expected {
        const char* fileName;
        const char* contentType;
        std::string content;
    };
    const Expected files[] = {{"Logs.zip", "application/zip", std::string("PK\x03\x04\0zip", 8)},
                              {"DeviceInfo.txt", "text/plain", "model: x\r\n"},
                              {"list.M3U", "audio/x-mpegurl", "#EXTM3U\n"},
                              {"data.unknownext", "application/octet-stream", "?"}};
    // Parts 1 to 4 are the files, offset by the leading password field.
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& part = parts[i + 1];
        EXPECT_EQ(part.name, "file");
        EXPECT_EQ(part.fileName, files[i].fileName);
        EXPECT_EQ(part.contentType, files[i].contentType);
        EXPECT_EQ(part.content, files[i].content);
    }
    EXPECT_EQ(parts[5].name, "empty");
    EXPECT_EQ(parts[5].content, "");
}

TEST_F(MultipartUploadTest, AFileOverTenMillionBytesIsStreamedWhole) {
    // A repeating a to z pattern, so a chunk that is lost, repeated or out of place changes the
    // content.
    std::string content(10'000'001 + 4096, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) {
        content[i] = static_cast<char>('a' + i % 26);
    }
    MultipartForm form;
    form.append("pw", "password");
    form.appendFile(write("big.m3u", content), "file");
    server.enqueue(ScriptedAnswer::json(200, "{}"));

    client.send(HttpRequest::upload(server.url("/upload"), form), bytes);

    const auto parts = server.requests().at(0).parts;
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].content, "pw");
    EXPECT_EQ(parts[1].fileName, "big.m3u");
    // EXPECT_TRUE is used on the comparison so a failure does not print both ten-million-byte
    // strings.
    EXPECT_TRUE(parts[1].content == content);
}

TEST_F(MultipartUploadTest, AnEmptyFormIsStillAFormRequest) {
    server.enqueue(ScriptedAnswer::json(200, "{}"));
    client.send(HttpRequest::upload(server.url("/upload"), MultipartForm()), bytes);
    const auto request = server.requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("Content-Type").value_or("").rfind("multipart/form-data; boundary=", 0), 0u);
    EXPECT_TRUE(request.parts.empty());
}

TEST_F(MultipartUploadTest, FilesThatCannotBeSentFailBeforeAnythingIsSent) {
    write("noextension", "x");
    write("bare.", "x");
    std::filesystem::create_directories(folder / "folder.zip");
    // The cases are: no extension, a trailing dot with an empty extension, a directory named like
    // a file, a file that does not exist, a path ending in a slash, and an empty path.
    const std::filesystem::path cases[] = {
        folder / "noextension", folder / "bare.", folder / "folder.zip",
        folder / "missing.txt", folder / "sub/",  std::filesystem::path(),
    };
    for (const auto& path : cases) {
        MultipartForm form;
        form.append("pw", "password");
        form.appendFile(path, "file");
        try {
            client.send(HttpRequest::upload(server.url("/upload"), form), bytes);
            ADD_FAILURE() << path << " was sent";
        } catch (const HttpError& error) {
            EXPECT_EQ(error.kind(), HttpError::Kind::multipartEncoding) << path;
            // The error text must not reveal the temporary folder, so no local path leaks into
            // messages.
            EXPECT_EQ(std::string(error.what()).find(folder.string()), std::string::npos)
                << "no local path in the error text";
        }
    }
    // Counted after all six cases: not one of them reached the server, not even with partial
    // content.
    EXPECT_EQ(server.requestCount(), 0u);
}

} // namespace
} // namespace platform::http
