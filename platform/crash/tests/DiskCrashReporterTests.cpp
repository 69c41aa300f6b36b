/*
 * Tests the disk crash reporter and its options. Each test gets a fresh temporary root, a reporter
 * writing into its CrashReports folder, and a clock fixed at a set instant that the test may move
 * forward. Stored events are read back as JSON in file-name order, so tests can check the content,
 * the count and the permissions of what the reporter keeps.
 */
#include "platform/crash/DiskCrashReporter.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <sys/stat.h>

namespace {

using namespace platform::crash;
namespace fs = std::filesystem;

constexpr const char* validAddress = "https://0123456789abcdef0123456789abcdef@ingest.example.io/42";

class DiskCrashReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable buffer; each
        // test thus works in its own folder.
        std::string pattern = (fs::temp_directory_path() / "taloven-crash-XXXXXX").string();
        m_root = ::mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(m_root); }

    fs::path folder() const { return m_root / "CrashReports"; }

    std::vector<nlohmann::json> events() const {
        std::vector<fs::path> paths;
        for (const auto& entry : fs::directory_iterator(folder())) {
            paths.push_back(entry.path());
        }
        // Directory iteration order is unspecified. Sorting by path gives a stable order, and the
        // newest-events test relies on that order matching capture order.
        std::sort(paths.begin(), paths.end());
        std::vector<nlohmann::json> result;
        for (const auto& path : paths) {
            result.push_back(nlohmann::json::parse(std::ifstream(path)));
        }
        return result;
    }

    std::chrono::system_clock::time_point now = std::chrono::system_clock::from_time_t(1700000000);
    DiskCrashReporter::Clock clock() {
        // The lambda reads the member on every call, so a test that advances now changes the time
        // of later captures.
        return [this] {
            return now;
        };
    }

private:
    fs::path m_root;
};

TEST_F(DiskCrashReporterTest, KeepsEachCaptureAsAnOwnerOnlyEvent) {
    DiskCrashReporter reporter(folder(), "1.0.0.7", clock());
    CrashReporterOptions options;
    options.reportingAddress = validAddress;
    ASSERT_TRUE(reporter.start(options));
    ASSERT_TRUE(reporter.isEnabled());

    // The description holds a URL with a user name, a password and a query value. The expected
    // stored text masks the user information and the query value.
    reporter.capture(CapturedError::from(std::invalid_argument("bad http://me:pw@host/x?pass=1")));

    const auto stored = events();
    ASSERT_EQ(stored.size(), 1u);
    const auto& event = stored[0];
    EXPECT_EQ(event["level"], "error");
    EXPECT_EQ(event["release"], "1.0.0.7");
    // The stored timestamp is the fixed clock's instant in UTC with millisecond precision.
    EXPECT_EQ(event["timestamp"], "2023-11-14T22:13:20.000Z");
    EXPECT_EQ(event["event_id"].get<std::string>().size(), 32u);
    EXPECT_EQ(event["exception"]["values"][0]["type"], "std::invalid_argument");
    EXPECT_EQ(event["exception"]["values"][0]["value"], "bad http://***@host/x?pass=***");
    // The reporting address is a secret of the deployment: no event carries it.
    for (const auto& entry : fs::directory_iterator(folder())) {
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("0123456789abcdef0123456789abcdef"), std::string::npos);
        struct stat info {};
        ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
        // Each event file is expected as 0600; the folder, checked below, is expected as 0700.
        EXPECT_EQ(info.st_mode & 0777, 0600);
    }
    struct stat info {};
    ASSERT_EQ(::stat(folder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700);
}

TEST_F(DiskCrashReporterTest, StartsOnlyOnce) {
    DiskCrashReporter reporter(folder(), "1", clock());
    CrashReporterOptions options;
    options.reportingAddress = validAddress;
    EXPECT_TRUE(reporter.start(options));
    CrashReporterOptions other;
    // A second start returns false, even with options that lack an address, and the first start
    // stays in force.
    EXPECT_FALSE(reporter.start(other));
    EXPECT_TRUE(reporter.isEnabled()) << "a second start changes nothing";
}

TEST_F(DiskCrashReporterTest, WithoutAValidAddressItIsDisabledAndKeepsNothing) {
    // An empty address and an address without a key are both refused. The reporter stays disabled
    // and does not even create its folder.
    for (const char* address : {"", "https://example.com/1"}) {
        DiskCrashReporter reporter(folder(), "1", clock());
        CrashReporterOptions options;
        options.reportingAddress = address;
        reporter.start(options);
        EXPECT_FALSE(reporter.isEnabled());
        reporter.capture(CapturedError{"T", "x"});
        EXPECT_FALSE(fs::exists(folder()));
    }
}

TEST_F(DiskCrashReporterTest, CaptureBeforeStartIsDropped) {
    DiskCrashReporter reporter(folder(), "1", clock());
    // Without start the reporter is disabled, so the capture leaves no folder behind.
    reporter.capture(CapturedError{"T", "x"});
    EXPECT_FALSE(fs::exists(folder()));
}

TEST_F(DiskCrashReporterTest, KeepsOnlyTheNewestEvents) {
    DiskCrashReporter reporter(folder(), "1", clock());
    CrashReporterOptions options;
    options.reportingAddress = validAddress;
    options.maximumStoredEvents = 3;
    reporter.start(options);
    // With a limit of 3, five captures one second apart should leave only errors 2, 3 and 4, the
    // oldest two having been removed.
    for (int i = 0; i < 5; ++i) {
        now += std::chrono::seconds(1);
        reporter.capture(CapturedError{"T", "error " + std::to_string(i)});
    }
    const auto stored = events();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0]["exception"]["values"][0]["value"], "error 2");
    EXPECT_EQ(stored[2]["exception"]["values"][0]["value"], "error 4");
}

TEST(CrashReporterOptions, AppOptionsWithTheAddressFromTheSettings) {
    const auto options =
        CrashReporterOptions::fromSettings([](std::string_view key) -> std::optional<std::string> {
            if (key == "TALOVEN_CRASH_DSN") {
                return std::string(validAddress);
            }
            return std::nullopt;
        });
    EXPECT_EQ(options.reportingAddress, validAddress);
    EXPECT_DOUBLE_EQ(options.tracesSampleRate, 0.25);
    EXPECT_FALSE(options.attachViewHierarchy);
    EXPECT_FALSE(options.enablePreWarmedAppStartTracing);
    EXPECT_FALSE(options.enableTimeToFullDisplayTracing);
    EXPECT_FALSE(options.enableTracing);
    EXPECT_TRUE(options.asyncStackTraces);
    EXPECT_FALSE(options.enableSystemDiagnosticReports);
    EXPECT_FALSE(options.enableAppLaunchProfiling);
    EXPECT_EQ(options.appHangTimeout, std::chrono::milliseconds(10000));
}

TEST(CapturedError, KeepsTheDynamicTypeOfAnExceptionPointer) {
    std::exception_ptr error;
    try {
        throw std::out_of_range("index 9");
    } catch (...) {
        error = std::current_exception();
    }
    // Built from an exception_ptr, the captured type should be the thrown std::out_of_range rather
    // than a base type, with what() as the description.
    const auto captured = CapturedError::from(error);
    EXPECT_EQ(captured.type, "std::out_of_range");
    EXPECT_EQ(captured.description, "index 9");
}

} // namespace
