// A support request filed from Settings → Help: the tracker gets the request, its two attachments
// (the zipped logs and the device description, with the user's panel login redacted) and their
// attachment to the request, and the app thanks the user with the request's id.
#include "EndToEndApp.hpp"
#include "LoopbackWorld.hpp"
#include "PlaylistsScreen.hpp"
#include "WindowDriver.hpp"

#include <QDir>
#include <QQuickItem>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <zip.h>

namespace {

using endtoend::EndToEndApp;
using endtoend::LoopbackWorld;
using endtoend::PlaylistsScreen;
using endtoend::WindowDriver;

// Typed as the panel login's password, then searched for in every uploaded file to show that it
// was redacted.
constexpr const char* panelPassword = "s3cr3t+pw";

// The names and contents of a zip archive's entries, read from its bytes.
std::map<std::string, std::string> unzip(const std::string& bytes) {
    std::map<std::string, std::string> entries;
    zip_error_t error;
    zip_error_init(&error);
    // The buffer source reads the string's bytes in place and does not free them (last argument
    // 0), so the bytes must outlive the archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    // When opening fails, no archive took over the source, so it is freed here. An empty map
    // follows a recorded failure, so the caller's non-empty check fails too.
    if (!archive) {
        ADD_FAILURE() << "not a zip archive: " << zip_error_strerror(&error);
        if (source) {
            zip_source_free(source);
        }
        zip_error_fini(&error);
        return entries;
    }
    for (zip_int64_t index = 0; index < zip_get_num_entries(archive, 0); ++index) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat);
        // Content starts as that many zero bytes, so an entry that cannot be opened is kept as
        // zeros rather than dropped.
        std::string content(stat.size, '\0');
        if (zip_file_t* member = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0)) {
            zip_fread(member, content.data(), stat.size);
            zip_fclose(member);
        }
        // Entries are keyed by name, and emplace keeps only the first of any repeated name.
        entries.emplace(stat.name, std::move(content));
    }
    zip_close(archive);
    zip_error_fini(&error);
    return entries;
}

class SupportRequestRoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The answers are registered before EndToEndApp is built from world, so they are in place
        // for the app's first requests.
        world.answerBackend("/api/programme/channels", "[]");
        // A one-channel playlist, so the row's status line becomes "1 channel", which
        // addPanelPlaylist waits for.
        world.servePlaylist("/panel/get.php", "#EXTM3U\n"
                                              "#EXTINF:-1 tvg-id=\"news1\" group-title=\"News\",News One\n"
                                              "http://streams.test/live/1.ts\n");
        // The id 10010 comes back in the thank-you text and in the attachment path checked later.
        world.serveTracker("10010");
        e2e = std::make_unique<EndToEndApp>(world);
        ASSERT_TRUE(e2e->started());
    }

    // The user's panel playlist, added through its form: the device description lists it.
    void addPanelPlaylist() {
        PlaylistsScreen playlists(e2e->driver());
        // The panel address is the server's /panel folder, and the playlist is served at
        // /panel/get.php. The device description check below expects that URL with its query
        // masked.
        ASSERT_TRUE(playlists.addByPanelLogin(QStringLiteral("Panel"),
                                              QString::fromStdString(world.url("/panel")),
                                              QStringLiteral("ann"), QString::fromLatin1(panelPassword)));
        // Waiting for the status line ensures the playlist was downloaded and counted before the
        // request is sent, so the device description can list it with its one channel.
        ASSERT_TRUE(playlists.waitForStatusLine(QStringLiteral("Panel"), QStringLiteral("1 channel")));
    }

    LoopbackWorld world;
    std::unique_ptr<EndToEndApp> e2e;
};

TEST_F(SupportRequestRoad, ARequestIsFiledWithItsAttachmentsAndAcknowledged) {
    addPanelPlaylist();
    auto& window = e2e->driver();

    // Settings, then Help.
    ASSERT_TRUE(window.click(QStringLiteral("settingsButton")));
    // Help is looked for only inside menuList, so a Help text elsewhere is not clicked.
    ASSERT_TRUE(window.clickTextIn(QStringLiteral("menuList"), QStringLiteral("Help")));
    ASSERT_TRUE(window.type(QStringLiteral("emailField"), QStringLiteral("ann@example.org")));
    ASSERT_TRUE(window.click(QStringLiteral("requestTypePicker")));
    ASSERT_TRUE(window.clickText(QStringLiteral("Report bug")));
    // The wait confirms the picker took the choice before the next field is typed into; the click
    // alone does not show that.
    ASSERT_TRUE(WindowDriver::waitUntil([&] {
        auto* picker = window.find(QStringLiteral("requestTypePicker"));
        return picker && picker->property("currentText").toString() == QStringLiteral("Report bug");
    }));
    ASSERT_TRUE(window.type(QStringLiteral("summaryField"), QStringLiteral("Guide stays empty")));
    ASSERT_TRUE(
        window.type(QStringLiteral("descriptionEditor"), QStringLiteral("No programmes since Monday.")));
    // Saved to TALOVEN_SCREENSHOT_DIR when set, otherwise to the app's root folder; a failed save
    // does not fail the test.
    window.savePicture(QStringLiteral("road-support-request-form"), e2e->root());
    ASSERT_TRUE(window.click(QStringLiteral("sendButton")));

    // Acknowledged with the request's id.
    auto* alert = window.waitForText(
        QStringLiteral("Your request with ID 10010 has been sent. We will get back to you ASAP."));
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(window.findText(QStringLiteral("Thank you!")), nullptr);
    window.savePicture(QStringLiteral("road-support-request-thanks"), e2e->root());

    // The request, with the typed fields and the tracker's credential.
    const auto created = world.requestsTo(LoopbackWorld::trackerRequestPath());
    // Exactly one create call; a second send would fail here.
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].method, "POST");
    // The tracker credential is compared in its encoded form, as the header carries it.
    EXPECT_EQ(created[0].header("Authorization"), std::optional<std::string>("Basic amlyYTp0ZXN0"));
    const auto request = nlohmann::json::parse(created[0].body);
    // value() with a default of "" turns a missing key into a failed comparison instead of an
    // exception.
    EXPECT_EQ(request.value("requestTypeId", ""), "6");
    EXPECT_EQ(request.value("raiseOnBehalfOf", ""), "ann@example.org");
    EXPECT_EQ(
        request.at("requestFieldValues"),
        (nlohmann::json{{"summary", "Guide stays empty"}, {"description", "No programmes since Monday."}}));

    // The attachments: the zipped logs and the device description, the panel login redacted.
    const auto uploads = world.requestsTo(LoopbackWorld::trackerUploadPath());
    ASSERT_EQ(uploads.size(), 1u);
    std::map<std::string, std::string> files;
    // Every multipart part must be named file. Parts are keyed by file name, so two parts with the
    // same file name would shrink the map and fail the size check.
    for (const auto& part : uploads[0].parts) {
        EXPECT_EQ(part.name, "file");
        files.emplace(part.fileName.value_or(""), part.content);
    }
    ASSERT_EQ(files.size(), 2u);
    ASSERT_TRUE(files.count("Logs.zip"));
    ASSERT_TRUE(files.count("DeviceInfo.txt"));
    const auto& deviceInfo = files["DeviceInfo.txt"];
    // All four query values of the panel URL must appear masked as ***; the check further down
    // ensures the raw password appears nowhere in the text.
    EXPECT_NE(deviceInfo.find("Playlist named 'Panel' from '" + world.url("/panel/get.php") +
                              "?username=***&password=***&type=***&output=***' has '1' channels"),
              std::string::npos)
        << deviceInfo;
    const auto logs = unzip(files["Logs.zip"]);
    EXPECT_FALSE(logs.empty()) << "the log files are in the archive";
    for (const auto& [name, content] : logs) {
        // The failure message names the log file that still holds the password.
        EXPECT_EQ(content.find(panelPassword), std::string::npos) << name;
    }
    EXPECT_EQ(deviceInfo.find(panelPassword), std::string::npos);

    // Both attached to the request; then the temporary files go.
    const auto attached = world.requestsTo(LoopbackWorld::trackerAttachmentPath("10010"));
    ASSERT_EQ(attached.size(), 1u);
    // The attach call must list exactly these two temporary ids, in this order.
    EXPECT_EQ(nlohmann::json::parse(attached[0].body).at("temporaryAttachmentIds"),
              nlohmann::json::array({"t1", "t2"}));
    const QDir temporary(e2e->app().platform().folders.temporary);
    // The files may go only after the attach call is answered, so their absence is polled rather
    // than checked once.
    EXPECT_TRUE(WindowDriver::waitUntil([&] {
        return !temporary.exists(QStringLiteral("Logs.zip")) &&
               !temporary.exists(QStringLiteral("DeviceInfo.txt"));
    }));

    // Ok closes the alert on the settings list.
    ASSERT_TRUE(window.clickText(QStringLiteral("Ok")));
    // window.waitUntil is the static WindowDriver::waitUntil, called through the object.
    EXPECT_TRUE(window.waitUntil([&] { return window.findText(QStringLiteral("Thank you!")) == nullptr; }));
}

} // namespace
