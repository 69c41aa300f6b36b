/*
 * Builds a test harness that runs the app over test platform doubles, with its base URL and its
 * tracker URL both pointing at a loopback HTTP server, so support-request tests run end to end
 * without a network. A test seeds playlists through the app's database, queues the tracker's three
 * replies with serveTracker, and then inspects what was produced: zip archives with readZip, plain
 * files with contentOf, and logged errors with errorLines. The server must exist before the
 * platform, because the platform's environment is built from the server's base URL.
 */
#pragma once

#include "app/Models/RecordConversion.hpp"
#include "app/TalovenApp.hpp"
#include "database/PlaylistDao.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"
#include "platform/sql/Record.hpp"
#include "support/RunTask.hpp"
#include "support/TestApplication.hpp"
#include "support/TestPlatform.hpp"

#include <QDir>
#include <QUuid>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include <zip.h>

namespace supportrequests {

using platform::http::testing::LoopbackServer;
using platform::http::testing::ScriptedAnswer;
using testsupport::runTask;

// Reply to issue creation; serveTracker queues it first.
constexpr const char* created = R"({"issueId":"10010","issueKey":"HELP-12"})";
// Reply to the attachment upload, listing two temporary attachment ids with their file names;
// serveTracker queues it second.
constexpr const char* uploaded =
    R"({"temporaryAttachments":[{"temporaryAttachmentId":"t1","fileName":"Logs.zip"},
    {"temporaryAttachmentId":"t2","fileName":"DeviceInfo.txt"}]})";
// Reply to attaching the uploaded files in a comment; serveTracker queues it third.
constexpr const char* attached = R"({"comment":{"id":"1"}})";

// One entry of a zip archive as libzip reads it back.
struct ZipEntry {
    std::string name;
    // Compression method as zip_stat reports it, so tests can check how each entry was packed.
    std::uint16_t method = 0;
    std::string content;
};

// Opens the archive read-only and reads every entry in index order, filling a string preallocated
// to the entry's uncompressed size. If the archive cannot be opened, it records a non-fatal gtest
// failure with libzip's error code and returns an empty list, so the test goes on but is marked
// failed.
inline std::vector<ZipEntry> readZip(const std::filesystem::path& file) {
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &error);
    if (!archive) {
        ADD_FAILURE() << "cannot open " << file << ": " << error;
        return {};
    }
    std::vector<ZipEntry> entries;
    for (zip_int64_t index = 0; index < zip_get_num_entries(archive, 0); ++index) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat);
        ZipEntry entry{stat.name, stat.comp_method, std::string(stat.size, '\0')};
        // Empty entries are not opened, and their content stays an empty string.
        if (stat.size > 0) {
            zip_file_t* member = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
            zip_fread(member, entry.content.data(), stat.size);
            zip_fclose(member);
        }
        entries.push_back(std::move(entry));
    }
    zip_close(archive);
    return entries;
}

// Binary mode keeps the file's bytes as they are, with no newline translation.
inline std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The app over test doubles, with the issue tracker on a loopback server.
class SupportRequestFixture : public ::testing::Test {
protected:
    // The tracker URL is the loopback server under /desk, so tracker requests take the same
    // scripted answers as every other request.
    SupportRequestFixture()
        : platform({{"TALOVEN_SERVICE_ENV", "local"},
                    {"TALOVEN_BASE_URL", server.baseUrl()},
                    {"TALOVEN_JIRA_URL", server.baseUrl() + "/desk"},
                    {"TALOVEN_JIRA_CREDENTIAL", "amlyYTp0ZXN0"}}) {
        // The shared test application is set up before TalovenApp is built from the platform.
        testsupport::application();
        app = std::make_unique<TalovenApp>(platform.make());
    }

    std::filesystem::path temporary() const {
        return std::filesystem::path(app->platform().folders.temporary.toStdString());
    }
    std::filesystem::path logs() const { return app->fileLogger()->folder(); }

    // Stores a playlist row with a fresh random id. The address may be nullopt for a playlist
    // without an M3U URL. The record is captured by value into the write closure.
    void storePlaylist(const std::string& name, std::optional<std::string> address) {
        TVKDB::PlaylistDao record;
        record.id = RecordConversion::uuid(QUuid::createUuid());
        record.name = name;
        record.m3uUrl = std::move(address);
        runTask(app->database()->write(
            [record](platform::sql::Database& database) { platform::sql::save(database, record); }));
    }

    // The error lines written so far from `file`.
    std::vector<std::string> errorLines(const std::string& file) {
        // Flushes first, so records still queued in the app's log reach the system log double
        // before it is read.
        app->log().flush();
        std::vector<std::string> lines;
        for (const auto& record : platform.systemLog->records()) {
            // Keeps only records whose source file matches exactly, each formatted as "function |
            // text".
            if (record.source.file == file) {
                lines.push_back(record.source.function + " | " + record.text);
            }
        }
        return lines;
    }

    // Answers are served in queue order: create (201), upload (201), attach (200). If the app
    // sends its requests in a different order, each request gets the wrong answer.
    void serveTracker() {
        server.enqueue(ScriptedAnswer::json(201, created));
        server.enqueue(ScriptedAnswer::json(201, uploaded));
        server.enqueue(ScriptedAnswer::json(200, attached));
    }

    // Declared before platform, whose initializer calls server.baseUrl(); members are built in
    // declaration order.
    LoopbackServer server;
    testsupport::TestPlatform platform;
    // Created in the constructor body, once the platform exists.
    std::unique_ptr<TalovenApp> app;
};

} // namespace supportrequests
