/*
 * Tests ErrorReporter against a capturing log sink and a recording crash reporter. The tests cover
 * the order of the crash report and the log line, the text and source of the line, redaction in
 * both outputs, capture() without a line, and a thrown value that is not an exception. Each test
 * builds its own LogCenter, so its writer thread is stopped when the test ends.
 */
#include "platform/crash/RecordingCrashReporter.hpp"
#include "platform/logging/CapturingSink.hpp"
#include "platform/logging/ErrorReporter.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace platform;

// A local exception type, so the test can check the type name the crash report records, including
// its anonymous namespace.
class DownloadFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

TEST(ErrorReporter, CapturesThenWritesOneErrorLine) {
    auto sink = std::make_shared<logging::CapturingSink>();
    logging::LogCenter log;
    log.addSink(sink);
    crash::RecordingCrashReporter crashReporter;
    std::vector<std::string> order;
    // Each time the crash reporter notifies the observer, it checks that no record has reached the
    // sink yet, which proves the crash report comes first.
    crashReporter.setObserver([&](const char* event) {
        order.emplace_back(event);
        EXPECT_TRUE(sink->records().empty()) << "the crash report comes before the log line";
    });
    logging::ErrorReporter reporter(log, crashReporter);

    std::exception_ptr error;
    try {
        throw DownloadFailed("the server said no");
    } catch (...) {
        error = std::current_exception();
    }
    // The prefix is joined to the description as given, so its colon and trailing space appear in
    // the expected text below.
    reporter.report(error, "adding playlist \"News\": ", "add()", "Views/Playlists/PlaylistsView", 88);

    ASSERT_EQ(crashReporter.captured().size(), 1u);
    EXPECT_EQ(crashReporter.captured()[0].type, "(anonymous namespace)::DownloadFailed");
    EXPECT_EQ(crashReporter.captured()[0].description, "the server said no");
    const auto records = sink->records(); // errors are written before report() returns
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, logging::LogLevel::error);
    EXPECT_EQ(records[0].text, "adding playlist \"News\": the server said no");
    EXPECT_EQ(records[0].source.file, "Views/Playlists/PlaylistsView");
    EXPECT_EQ(records[0].source.function, "add()");
    EXPECT_EQ(records[0].source.line, 88);
}

TEST(ErrorReporter, PanelAddressInErrorIsRedactedInTheLogLine) {
    auto sink = std::make_shared<logging::CapturingSink>();
    logging::LogCenter log;
    log.addSink(sink);
    crash::RecordingCrashReporter crashReporter;
    logging::ErrorReporter reporter(log, crashReporter);
    // Redaction must show both in the log line, after the prefix, and in the crash report's
    // description.
    reporter.report(std::runtime_error("cannot open http://panel.tv:8080/get.php?username=al&password=pw"),
                    "reloading: ", "reload()", "Stores/PlaylistStore", 1);
    EXPECT_EQ(sink->texts().at(0),
              "reloading: cannot open http://panel.tv:8080/get.php?username=***&password=***");
    EXPECT_EQ(crashReporter.captured().at(0).description,
              "cannot open http://panel.tv:8080/get.php?username=***&password=***");
}

TEST(ErrorReporter, CaptureAloneSendsTheRedactedReportAndWritesNoLine) {
    auto sink = std::make_shared<logging::CapturingSink>();
    logging::LogCenter log;
    log.addSink(sink);
    crash::RecordingCrashReporter crashReporter;
    logging::ErrorReporter reporter(log, crashReporter);
    reporter.capture(std::make_exception_ptr(
        DownloadFailed("cannot open http://panel.tv:8080/get.php?username=al&password=pw")));
    // flush() waits for the writer thread, so an empty sink means no line was logged at all, not
    // merely one still queued.
    log.flush();
    EXPECT_TRUE(sink->records().empty());
    ASSERT_EQ(crashReporter.captured().size(), 1u);
    EXPECT_EQ(crashReporter.captured()[0].type, "(anonymous namespace)::DownloadFailed");
    EXPECT_EQ(crashReporter.captured()[0].description,
              "cannot open http://panel.tv:8080/get.php?username=***&password=***");
}

TEST(ErrorReporter, NonStandardThrowableIsUnknownError) {
    auto sink = std::make_shared<logging::CapturingSink>();
    logging::LogCenter log;
    log.addSink(sink);
    crash::RecordingCrashReporter crashReporter;
    logging::ErrorReporter reporter(log, crashReporter);
    std::exception_ptr error;
    try {
        // An int carries no description, so the line is expected to end in "unknown error" after
        // the prefix.
        throw 42;
    } catch (...) {
        error = std::current_exception();
    }
    reporter.report(error, "x: ", "f()", "F", 1);
    EXPECT_EQ(sink->texts().at(0), "x: unknown error");
}

} // namespace
