/*
 * Stores caught errors as JSON event files. The first start turns the reporter on only if the
 * address parses: it then creates the folder with mode 0700 and keeps the options. After that,
 * each capture builds an event (random id, UTC time to the millisecond, release, type and
 * address-redacted description), writes it to a new owner-only file, and prunes the oldest files.
 * One mutex guards the started flag, the options, the sequence and the folder work.
 */
#include "platform/crash/DiskCrashReporter.hpp"

#include "platform/crash/ReportingAddress.hpp"
#include "platform/redaction/Redaction.hpp"

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::crash {
namespace fs = std::filesystem;

namespace {

// 32 hex digits, each drawn from random_device.
std::string randomEventId() {
    std::random_device device;
    std::uniform_int_distribution<unsigned> nibble(0, 15);
    std::string id(32, '0');
    for (auto& c : id) {
        c = "0123456789abcdef"[nibble(device)];
    }
    return id;
}

// The three fraction digits are millis % 1000; for example, 61001 ms gives seconds 01 and fraction
// 001.
std::string isoTime(std::chrono::system_clock::time_point time) {
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis % 1000));
}

// O_EXCL makes the call fail rather than overwrite an existing file. The loop resumes after
// partial writes, and any failure returns false.
bool writePrivateFile(const fs::path& path, const std::string& content) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    std::size_t done = 0;
    while (done < content.size()) {
        const auto written = ::write(fd, content.data() + done, content.size() - done);
        if (written <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return ::close(fd) == 0;
}

} // namespace

DiskCrashReporter::DiskCrashReporter(fs::path folder, std::string release, Clock clock)
    : m_folder(std::move(folder))
    , m_release(std::move(release))
    , m_clock(clock ? std::move(clock) : [] { return std::chrono::system_clock::now(); }) {}

bool DiskCrashReporter::start(const CrashReporterOptions& options) {
    std::lock_guard lock(m_mutex);
    // A later start changes nothing and returns false, even when the first start was left disabled
    // by a bad address.
    if (m_started) {
        return false;
    }
    m_started = true;
    // An address that fails to parse still counts as the start but leaves the reporter disabled. A
    // failure to create the folder is ignored here.
    if (ReportingAddress::parse(options.reportingAddress)) {
        std::error_code error;
        fs::create_directories(m_folder, error);
        ::chmod(m_folder.c_str(), 0700);
        m_options = options;
    }
    return true;
}

bool DiskCrashReporter::isEnabled() const {
    std::lock_guard lock(m_mutex);
    return m_options.has_value();
}

void DiskCrashReporter::capture(const CapturedError& error) {
    std::lock_guard lock(m_mutex);
    if (!m_options) {
        return;
    }
    const auto now = m_clock();
    const auto eventId = randomEventId();
    const nlohmann::json event = {
        {"event_id", eventId},
        {"timestamp", isoTime(now)},
        {"level", "error"},
        {"platform", "native"},
        {"release", m_release},
        {"exception",
         {{"values", nlohmann::json::array({{{"type", error.type},
                                             {"value", redaction::redactAddresses(error.description)}}})}}},
    };
    // The name sorts by capture time, so pruning keeps the newest events.
    const auto name = fmt::format("{}-{:06}-{}.json", isoTime(now), m_sequence++ % 1000000, eventId);
    // The sequence, kept to six digits, orders events with the same millisecond. The write result
    // is ignored, so a failed write drops the event silently.
    writePrivateFile(m_folder / name, event.dump());
    pruneEvents();
}

void DiskCrashReporter::pruneEvents() {
    std::vector<fs::path> events;
    std::error_code error;
    // An error while listing stops the scan, and pruning then works only on the files found so
    // far.
    for (fs::directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".json") {
            events.push_back(it->path());
        }
    }
    std::sort(events.begin(), events.end());
    // Written as i + maximum < size so that the unsigned arithmetic cannot underflow; for example,
    // 32 files with a maximum of 30 remove the first 2 in sorted order.
    for (std::size_t i = 0; i + m_options->maximumStoredEvents < events.size(); ++i) {
        fs::remove(events[i], error);
    }
}

} // namespace platform::crash
