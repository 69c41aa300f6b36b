/*
 * Checks how the open-issue helper builds, replaces and removes the two support-request
 * attachments under the fixture's temporary folder. Logs.zip must hold only the logger's own
 * files, stored uncompressed under the log folder's name and readable by the owner alone.
 * DeviceInfo.txt must list the device, the client id and each playlist, with the playlist
 * address's credentials masked. Either file is made fresh on each request, and when making it
 * fails nothing is returned, nothing earlier is reused and a single error line is logged. Removal
 * deletes both files and fails only when one of them stays.
 */
#include "SupportRequestFixture.hpp"

#include <QtQml/qqmlextensionplugin.h>
#include <sys/stat.h>

Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace supportrequests {
namespace {

namespace fs = std::filesystem;

class OpenIssueHelperTest : public SupportRequestFixture {
protected:
    // Dereferences the fixture's issueHelper() without a check, so every test relies on the
    // fixture having created it.
    OpenIssueHelper& helper() { return *app->issueHelper(); }
};

TEST_F(OpenIssueHelperTest, TheArchiveHoldsOnlyTheLoggersOwnFilesStoredUnderTheFolderName) {
    app->log().flush();
    const auto own = app->fileLogger()->logFiles();
    // Exactly one log file is required, so archive entry 1 can be matched against own[0] further
    // down.
    ASSERT_EQ(own.size(), 1u);
    // A link that looks like a log file and points outside, and a stray file of another kind.
    const auto outside = temporary() / "secret.txt";
    std::ofstream(outside) << "not a log";
    // A link named like a log file and a file of another kind both sit in the log folder; the
    // two-entry assertion below shows that neither ends up in the archive.
    fs::create_symlink(outside, logs() / "taloven-2020-01-01--00-00-00-000.log");
    std::ofstream(logs() / "notes.txt") << "stray";

    const auto attachment = helper().getLogsAttachment();
    ASSERT_TRUE(attachment);
    EXPECT_EQ(attachment->name, "Logs.zip");
    EXPECT_EQ(attachment->fileURL, temporary() / "Logs.zip");

    const auto folder = logs().filename().string();
    const auto entries = readZip(attachment->fileURL);
    // The order is fixed: the folder's directory entry (name ending in "/") comes first, then the
    // one log file.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, folder + "/");
    EXPECT_EQ(entries[1].name, folder + "/" + own[0].filename().string());
    // The logger may have written more since the archive was made.
    EXPECT_FALSE(entries[1].content.empty());
    // A position of 0 from rfind(x, 0) means the file on disk starts with the archived bytes;
    // later writes may only extend it.
    EXPECT_EQ(contentOf(own[0]).rfind(entries[1].content, 0), 0u);
    for (const auto& entry : entries) {
        // ZIP_CM_STORE is the zip "stored" method, so each entry is kept uncompressed.
        EXPECT_EQ(entry.method, ZIP_CM_STORE) << entry.name;
    }
    struct stat info {};
    ASSERT_EQ(::stat(attachment->fileURL.c_str(), &info), 0);
    // Masking with 077 keeps only the group and other permission bits; zero means only the owner
    // has access.
    EXPECT_EQ(info.st_mode & 077, 0u) << "owner-only";
}

TEST_F(OpenIssueHelperTest, AnEarlierArchiveIsReplaced) {
    std::ofstream(temporary() / "Logs.zip") << "an old archive";
    const auto attachment = helper().getLogsAttachment();
    ASSERT_TRUE(attachment);
    // The old file held plain text, so reading real entries shows the helper wrote a new archive
    // instead of returning the old one.
    EXPECT_FALSE(readZip(attachment->fileURL).empty());
}

TEST_F(OpenIssueHelperTest, AnArchiveThatCannotBeMadeIsLeftOutAndLogged) {
    std::ofstream(temporary() / "Logs.zip") << "an old archive";
    // With the log folder gone the archive cannot be built.
    fs::remove_all(logs());
    EXPECT_FALSE(helper().getLogsAttachment());
    // The stale archive is deleted even though no new one is made.
    EXPECT_FALSE(fs::exists(temporary() / "Logs.zip")) << "never an earlier request's archive";
    const auto lines = errorLines(OpenIssueHelper::sourceFile);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("getLogsAttachment() | creating ZIP archive failed: ", 0), 0u) << lines[0];
    // The failure goes to the log only and never to the crash reporter.
    EXPECT_TRUE(platform.crashReporter->captured().empty());
}

// playlists pairs each name with an optional address, and an empty address stores no address at
// all; playlistBlock and clientLine are the exact text expected for them.
struct DeviceInfoCase {
    const char* title;
    std::vector<std::pair<std::string, std::optional<std::string>>> playlists;
    std::optional<std::string> clientId;
    std::string playlistBlock;
    std::string clientLine;
};

class DeviceInfoTest : public OpenIssueHelperTest, public ::testing::WithParamInterface<DeviceInfoCase> {};

TEST_P(DeviceInfoTest, TheFileReadsLineByLine) {
    const auto& given = GetParam();
    platform.deviceInformation->set(
        platform::device::DeviceDescription{"linux x86_64", given.clientId, 5, "Debian 12"});
    for (const auto& [name, address] : given.playlists) {
        storePlaylist(name, address);
    }
    const auto attachment =
        runTask(helper().getDeviceInfoAttachment(QStringLiteral("2.1"), QStringLiteral("45")));
    ASSERT_TRUE(attachment);
    EXPECT_EQ(attachment->name, "DeviceInfo.txt");
    // With no playlists the block is empty, so "Debian 12\n\n" is followed directly by "\nTotal…".
    // Each playlist line ends in its own newline and adds one line before that.
    EXPECT_EQ(contentOf(attachment->fileURL),
              "AppVersionName: 2.1\nAppVersionNumber: 45\nDeviceType: linux x86_64\n" + given.clientLine +
                  "\nDeviceUserInterfaceIdiom: 5\nDeviceVersion: Debian 12\n\n" + given.playlistBlock +
                  "\nTotal number of programmes: 0");
}

// The lambda turns each case's title into the test-name suffix. The cases expect an empty value
// after "ClientId: " for a missing id, '' for a missing address, *** for every query value, and
// *** for the whole user:password part of an address.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceInfoTest,
    ::testing::Values(
        DeviceInfoCase{"NoPlaylists", {}, "ABC", "", "ClientId: ABC"},
        DeviceInfoCase{"NoClientId", {}, std::nullopt, "", "ClientId: "},
        DeviceInfoCase{"NoAddress",
                       {{"Home", std::nullopt}},
                       "ABC",
                       "Playlist named 'Home' from '' has '0' channels\n",
                       "ClientId: ABC"},
        DeviceInfoCase{
            "PanelLoginRedacted",
            {{"Panel", "http://panel.test:8080/get.php?username=ana&password=s3cret&type=m3u_plus"}},
            "ABC",
            "Playlist named 'Panel' from 'http://panel.test:8080/get.php?username=***&password=***&type=***' "
            "has '0' channels\n",
            "ClientId: ABC"},
        DeviceInfoCase{"UserInfoRedacted",
                       {{"Mine", "https://ana:pw@lists.test/mine.m3u"}},
                       "ABC",
                       "Playlist named 'Mine' from 'https://***@lists.test/mine.m3u' has '0' channels\n",
                       "ClientId: ABC"}),
    [](const auto& info) { return std::string(info.param.title); });

TEST_F(OpenIssueHelperTest, TheDeviceInformationIsWrittenAfreshOrNotAtAll) {
    std::ofstream(temporary() / "DeviceInfo.txt") << "an earlier request's text";
    auto attachment = runTask(helper().getDeviceInfoAttachment(QStringLiteral("1"), QStringLiteral("2")));
    ASSERT_TRUE(attachment);
    EXPECT_EQ(contentOf(attachment->fileURL).rfind("AppVersionName: 1\n", 0), 0u);

    // A place where no file can be written: the earlier text is not handed out either.
    fs::remove(temporary() / "DeviceInfo.txt");
    // A directory in place of the file makes the write fail. Its blocker file keeps it non-empty,
    // so a single std::filesystem::remove cannot delete it.
    fs::create_directory(temporary() / "DeviceInfo.txt");
    std::ofstream(temporary() / "DeviceInfo.txt" / "blocker") << "x";
    attachment = runTask(helper().getDeviceInfoAttachment(QStringLiteral("1"), QStringLiteral("2")));
    EXPECT_FALSE(attachment);
    const auto lines = errorLines(OpenIssueHelper::sourceFile);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("writing device information failed: "), std::string::npos);
}

// The second half runs with no Logs.zip on disk at all, and removal must still go through without
// throwing.
TEST_F(OpenIssueHelperTest, RemovalDeletesBothFilesAndToleratesAMissingOne) {
    ASSERT_TRUE(helper().getLogsAttachment());
    ASSERT_TRUE(runTask(helper().getDeviceInfoAttachment({}, {})));
    helper().removeAttachments();
    EXPECT_FALSE(fs::exists(temporary() / "Logs.zip"));
    EXPECT_FALSE(fs::exists(temporary() / "DeviceInfo.txt"));

    // No archive (it could not be made): the device information still goes.
    ASSERT_TRUE(runTask(helper().getDeviceInfoAttachment({}, {})));
    EXPECT_NO_THROW(helper().removeAttachments());
    EXPECT_FALSE(fs::exists(temporary() / "DeviceInfo.txt"));
}

TEST_F(OpenIssueHelperTest, AFileThatStaysFailsTheRemovalAfterTheOtherIsGone) {
    fs::create_directory(temporary() / "Logs.zip");
    std::ofstream(temporary() / "Logs.zip" / "blocker") << "x";
    ASSERT_TRUE(runTask(helper().getDeviceInfoAttachment({}, {})));
    // The non-empty Logs.zip directory makes the removal throw filesystem_error. DeviceInfo.txt is
    // still gone, so one failure does not keep the other file.
    EXPECT_THROW(helper().removeAttachments(), fs::filesystem_error);
    EXPECT_FALSE(fs::exists(temporary() / "DeviceInfo.txt"));
}

} // namespace
} // namespace supportrequests
