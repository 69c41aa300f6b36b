#include "app/TalovenApp.hpp"
#include "support/RunTask.hpp"
#include "support/TestApplication.hpp"
#include "support/TestPlatform.hpp"

#include <QDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using platform::logging::LogLevel;
using testsupport::runTask;

class DatabaseUnreachable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<platform::logging::LogRecord>
recordsFrom(const std::vector<platform::logging::LogRecord>& records, const std::string& file) {
    std::vector<platform::logging::LogRecord> matching;
    for (const auto& record : records) {
        if (record.source.file == file) {
            matching.push_back(record);
        }
    }
    return matching;
}

TEST(StartUp, StepsRunInOrder) {
    testsupport::application();
    testsupport::TestPlatform platform;
    TalovenApp app(platform.make());
    EXPECT_EQ(platform.journal(), (std::vector<std::string>{
                                      "crash reporter started",
                                      "file logger made",
                                      "system logger made",
                                      "image pipeline made",
                                      "notification delegate installed",
                                      "notification permission requested",
                                      "database opened",
                                  }));
    ASSERT_NE(app.homeStore(), nullptr);
    EXPECT_EQ(app.homeStore()->lastOnBoardingSeenKey(), "lastOnBoardingSeen");
    ASSERT_NE(app.database(), nullptr);
    EXPECT_NE(app.imagePipeline(), nullptr);
    const auto stores = app.stores();
    EXPECT_NE(stores.playlistStore, nullptr);
    EXPECT_NE(stores.sectionStore, nullptr);
    EXPECT_NE(stores.authStore, nullptr);
    EXPECT_NE(stores.channelsStore, nullptr);
    EXPECT_NE(stores.programmesStore, nullptr);
    EXPECT_NE(stores.recommStore, nullptr);
    EXPECT_NE(stores.movieInfoStore, nullptr);
    EXPECT_NE(stores.programmeUpdater, nullptr);
    ASSERT_NE(stores.channelImageStore, nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(
        (std::filesystem::path(app.platform().folders.caches.toStdString()) / "channel-logo-url-storage")));
}

TEST(StartUp, ALogoCacheThatCannotBeMadeStopsTheStartUpNamingItsStore) {
    testsupport::application();
    testsupport::TestPlatform platform;
    auto made = platform.make();
    const auto blocked =
        std::filesystem::path(made.folders.caches.toStdString()) / "channel-logo-url-storage";
    std::ofstream(blocked) << "a file where the folder belongs";
    try {
        TalovenApp app(std::move(made));
        ADD_FAILURE() << "started without its logo cache";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("ChannelImageStore:", 0), 0u) << error.what();
    }
}

TEST(StartUp, CrashReporterGetsTheAppsOptionsAndTheAddressFromTheSettings) {
    testsupport::application();
    testsupport::TestPlatform platform(std::map<std::string, std::string, std::less<>>{
        {"TALOVEN_CRASH_DSN", "https://0123456789abcdef0123456789abcdef@ingest.example/7"}});
    TalovenApp app(platform.make());
    const auto starts = platform.crashReporter->starts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].reportingAddress, "https://0123456789abcdef0123456789abcdef@ingest.example/7");
    EXPECT_DOUBLE_EQ(starts[0].tracesSampleRate, 0.25);
    EXPECT_TRUE(starts[0].asyncStackTraces);
    EXPECT_FALSE(starts[0].enableTracing);
    EXPECT_EQ(starts[0].appHangTimeout, std::chrono::milliseconds(10000));
}

TEST(StartUp, LogsWhereItLogsAtInfoLevelWithMaskSeven) {
    testsupport::application();
    testsupport::TestPlatform platform;
    TalovenApp app(platform.make());
    app.log().flush();
    EXPECT_EQ(app.log().levelMask(), 7u);

    const auto current = app.fileLogger()->currentLogFile();
    ASSERT_TRUE(current);
    const auto logs = QDir(platform.root()).filePath("data/Logs");
    EXPECT_EQ(QString::fromStdString(current->parent_path().string()), logs);

    const auto records = recordsFrom(platform.systemLog->records(), "TalovenApp");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, "logging into: " + logs.toStdString() + "/");
    EXPECT_EQ(records[1].text, "current log file: " + current->string());
    for (const auto& record : records) {
        EXPECT_EQ(record.level, LogLevel::info);
        EXPECT_EQ(record.source.function, "init()");
    }
    // The same lines reach the file.
    app.log().flush();
    std::ifstream file(*current);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[info] logging into: " + logs.toStdString() + "/"), std::string::npos) << text;
}

TEST(StartUp, QtMessagesReachTheLogThroughTheFacade) {
    testsupport::application();
    testsupport::TestPlatform platform;
    TalovenApp app(platform.make());
    qWarning("a warning from Qt");
    qDebug("a debug line from Qt");
    app.log().flush();
    const auto texts = platform.systemLog->texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "a warning from Qt"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "a debug line from Qt"), texts.end());
}

TEST(StartUp, UpdateFailureIsReportedOnceAndSwallowed) {
    testsupport::application();
    testsupport::TestPlatform platform;
    int runs = 0;
    platform.programmeUpdate = [&]() -> QCoro::Task<> {
        ++runs;
        throw DatabaseUnreachable("database is locked");
        co_return;
    };
    TalovenApp app(platform.make());
    EXPECT_NO_THROW(runTask(app.programmeUpdater()));
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(platform.crashReporter->captured().size(), 1u);
    EXPECT_EQ(platform.crashReporter->captured()[0].description, "database is locked");
    const auto records = recordsFrom(platform.systemLog->records(), "TalovenApp");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].level, LogLevel::error);
    EXPECT_EQ(records[2].text, "updating programme on background task: database is locked");
    EXPECT_EQ(records[2].source.function, "programmeUpdater()");
}

TEST(StartUp, FirstLaunchUpdateWithTheAppsUpdaterStopsWithoutARecord) {
    testsupport::application();
    testsupport::TestPlatform platform;
    auto parts = platform.make();
    parts.programmeUpdate = nullptr; // the app's own updater
    TalovenApp app(std::move(parts));
    EXPECT_NO_THROW(runTask(app.programmeUpdater()));
    EXPECT_TRUE(platform.crashReporter->captured().empty());
    const auto records = runTask(app.database()->read([](platform::sql::Database& connection) {
        return connection.fetchInt("SELECT COUNT(*) FROM DbBackgroundTask").value_or(-1);
    }));
    EXPECT_EQ(records, 0) << "no guide request before the playlists screen's first update";
}

TEST(StartUp, TheDatabaseIsOpenedInTheDataFolder) {
    testsupport::application();
    testsupport::TestPlatform platform;
    TalovenApp app(platform.make());
    const auto tables = runTask(app.database()->read([](platform::sql::Database& connection) {
        return connection.fetchInt("SELECT COUNT(*) FROM sqlite_master WHERE name = 'DbPlaylist'")
            .value_or(0);
    }));
    EXPECT_EQ(tables, 1);
    EXPECT_TRUE(
        std::filesystem::exists(QDir(platform.root()).filePath("data/Database/Kivo.sqlite").toStdString()));
}

} // namespace
