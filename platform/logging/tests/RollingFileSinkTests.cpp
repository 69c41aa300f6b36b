/*
 * Tests RollingFileSink's file naming and permissions, rolling by age and by size, pruning to a
 * maximum count, and reuse of a young file after a restart. TemporaryFolder gives each test its
 * own folder, removed afterwards. FakeClock feeds the sink a time the test moves by hand, so
 * seven-day periods pass at once. Lines reach the sink through SpdlogSinkAdapter, which also
 * builds the line text checked at the end.
 */
#include "platform/logging/RollingFileSink.hpp"
#include "platform/logging/SpdlogSinkAdapter.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace {

using namespace platform::logging;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// mkdtemp creates a new folder, replacing the trailing XXXXXX with unique characters; the
// destructor removes it with everything inside.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "taloven-logs-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder() { fs::remove_all(m_path); }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

class FakeClock {
public:
    // 2024-03-01 10:00:00 UTC
    std::chrono::system_clock::time_point now = std::chrono::system_clock::from_time_t(1709287200);
    // The lambda captures this, so the FakeClock must outlive any sink given this clock.
    RollingFileSink::Clock clock() {
        return [this] {
            return now;
        };
    }
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Wraps the stack-owned sink in a shared_ptr with an empty deleter, so the adapter can write
// through it without deleting it.
void write(RollingFileSink& sink, const std::string& text) {
    SpdlogSinkAdapter(std::shared_ptr<spdlog::sinks::sink>(&sink, [](auto*) {
    })).write(LogRecord{LogLevel::info, text, {}, std::chrono::system_clock::now()});
}

TEST(RollingFileSink, StartsAFileAtOnceNamedByItsCreationTime) {
    TemporaryFolder folder;
    FakeClock clock;
    RollingFileSink sink(folder.path() / "Logs", {}, clock.clock());
    const auto current = sink.currentLogFile();
    ASSERT_TRUE(current);
    // The name carries the clock's time down to milliseconds, taken when the sink is built, before
    // any line is written.
    EXPECT_EQ(current->filename(), "taloven-2024-03-01--10-00-00-000.log");
    EXPECT_EQ(current->parent_path(), folder.path() / "Logs");
    struct stat info {};
    ASSERT_EQ(::stat(current->c_str(), &info), 0);
    // Owner read and write only for the file, and owner only for the folder it made.
    EXPECT_EQ(info.st_mode & 0777, 0600);
    ASSERT_EQ(::stat((folder.path() / "Logs").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700);
}

TEST(RollingFileSink, RollsEverySevenDaysAndKeepsSevenFiles) {
    TemporaryFolder folder;
    FakeClock clock;
    RollingFileSink sink(folder.path(), {}, clock.clock());
    write(sink, "week 0");
    std::vector<fs::path> currents{*sink.currentLogFile()};

    // 604800 seconds is seven days; one second short of that, the file stays current.
    clock.now += 604800s - 1s;
    write(sink, "still week 0");
    EXPECT_EQ(*sink.currentLogFile(), currents.back());

    // Each pass steps one second into the next seven-day period, so every write must roll; nine
    // rolls give ten files in all.
    for (int week = 1; week <= 9; ++week) {
        clock.now += 1s;
        write(sink, "week " + std::to_string(week));
        EXPECT_NE(*sink.currentLogFile(), currents.back()) << "week " << week;
        currents.push_back(*sink.currentLogFile());
        clock.now += 604800s - 1s;
    }

    const auto files = sink.logFiles();
    ASSERT_EQ(files.size(), 7u);
    // The seven newest survive, oldest first, and the newest is the one being written.
    EXPECT_EQ(files, std::vector<fs::path>(currents.end() - 7, currents.end()));
    EXPECT_EQ(files.back(), *sink.currentLogFile());
    EXPECT_NE(readFile(files.back()).find("week 9"), std::string::npos);
    EXPECT_NE(readFile(files.front()).find("week 3"), std::string::npos);
    // The first file was deleted, so opening it fails and readFile returns an empty string.
    EXPECT_EQ(readFile(currents.front()), "") << "the first file is gone";
}

TEST(RollingFileSink, RestartContinuesAYoungFileAndRollsAnOldOne) {
    TemporaryFolder folder;
    FakeClock clock;
    fs::path first;
    {
        RollingFileSink sink(folder.path(), {}, clock.clock());
        write(sink, "before restart");
        first = *sink.currentLogFile();
    }
    // One hour later the last file is younger than seven days, so a new sink continues it.
    clock.now += 3600s;
    {
        RollingFileSink sink(folder.path(), {}, clock.clock());
        EXPECT_EQ(*sink.currentLogFile(), first);
        write(sink, "after restart");
    }
    const auto text = readFile(first);
    EXPECT_NE(text.find("before restart"), std::string::npos);
    EXPECT_NE(text.find("after restart"), std::string::npos);

    // Now the file is over seven days old, so the next sink starts a second one and keeps both.
    clock.now += 604800s;
    RollingFileSink sink(folder.path(), {}, clock.clock());
    EXPECT_NE(*sink.currentLogFile(), first);
    EXPECT_EQ(sink.logFiles().size(), 2u);
}

TEST(RollingFileSink, RollsWhenTheFileIsFull) {
    TemporaryFolder folder;
    FakeClock clock;
    RollingFileSink::Options options;
    // Ten lines of 50 characters plus their prefixes pass 200 bytes several times, hence at least
    // three files.
    options.maximumFileSize = 200;
    RollingFileSink sink(folder.path(), options, clock.clock());
    for (int i = 0; i < 10; ++i) {
        write(sink, std::string(50, 'x'));
    }
    // Same creation millisecond: the names stay apart and in order.
    const auto files = sink.logFiles();
    EXPECT_GE(files.size(), 3u);
    EXPECT_EQ(files.back(), *sink.currentLogFile());
    // The clock never moves, so the second file shares the first's timestamp and takes the _1
    // suffix.
    EXPECT_EQ(files[1].filename(), "taloven-2024-03-01--10-00-00-000_1.log");
}

TEST(RollingFileSink, IgnoresForeignFilesWhenPruning) {
    TemporaryFolder folder;
    FakeClock clock;
    std::ofstream(folder.path() / "notes.txt") << "mine";
    // Has the log prefix but not a timestamp name, so pruning must neither count nor delete it.
    std::ofstream(folder.path() / "taloven-garbage.log") << "mine too";
    RollingFileSink::Options options;
    options.maximumNumberOfLogFiles = 1;
    RollingFileSink sink(folder.path(), options, clock.clock());
    clock.now += 604800s;
    write(sink, "x");
    EXPECT_TRUE(fs::exists(folder.path() / "notes.txt"));
    EXPECT_TRUE(fs::exists(folder.path() / "taloven-garbage.log"));
    EXPECT_EQ(sink.logFiles().size(), 1u);
}

TEST(RollingFileSink, LinesCarryLevelTextAndSource) {
    TemporaryFolder folder;
    FakeClock clock;
    RollingFileSink sink(folder.path(), {}, clock.clock());
    SpdlogSinkAdapter(std::shared_ptr<spdlog::sinks::sink>(&sink, [](auto*) {}))
        .write(LogRecord{
            LogLevel::error, "it broke", {"TalovenApp", "init()", 12}, std::chrono::system_clock::now()});
    const auto text = readFile(*sink.currentLogFile());
    // A line reads level, text, then file:line and function in brackets.
    EXPECT_NE(text.find("[error] it broke [TalovenApp:12 init()]\n"), std::string::npos) << text;
}

// The bracket appears only when some part of the source is known; the line number shows only with
// a file and when not zero.
TEST(SpdlogSinkAdapter, SourceShowsOnlyWhatIsKnown) {
    const auto payload = [](SourceLocation source) {
        return SpdlogSinkAdapter::payloadOf(LogRecord{LogLevel::info, "text", std::move(source), {}});
    };
    EXPECT_EQ(payload({}), "text");
    EXPECT_EQ(payload({"SQL", "", 0}), "text [SQL]");
    EXPECT_EQ(payload({"Views/HomeView", "task()", 0}), "text [Views/HomeView task()]");
    EXPECT_EQ(payload({"TalovenApp", "init()", 7}), "text [TalovenApp:7 init()]");
    EXPECT_EQ(payload({"", "f()", 0}), "text [f()]");
}

TEST(RollingFileSink, NoCurrentFileWhenTheFolderCannotBeMade) {
    TemporaryFolder folder;
    std::ofstream(folder.path() / "blocker") << "a file where the folder should be";
    FakeClock clock;
    // A plain file stands where a folder is needed, so the sink cannot create its folder.
    RollingFileSink sink(folder.path() / "blocker" / "Logs", {}, clock.clock());
    EXPECT_FALSE(sink.currentLogFile());
    write(sink, "dropped"); // must not throw
    EXPECT_FALSE(sink.currentLogFile());
}

} // namespace
