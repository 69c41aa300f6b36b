/*
 * Implements the rolling log file on top of spdlog's base_sink. File names carry a UTC stamp to
 * the millisecond and an optional _N sequence, which listFiles parses and sorts oldest first. The
 * constructor continues the newest file if it is still young and small enough, and otherwise
 * starts a new one. Each message first checks needsRolling and starts a new file when one is due,
 * and each new file prunes the oldest ones beyond the limit. After construction, file state is
 * changed only inside sink_it_, which runs under spdlog's sink mutex.
 */
#include "platform/logging/RollingFileSink.hpp"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::logging {
namespace fs = std::filesystem;
using std::chrono::system_clock;

namespace {

constexpr std::string_view extension = ".log";
// The length follows stampOf's format: a four-digit year, five two-digit fields, three digits of
// milliseconds and seven separator characters, so 4 + 10 + 3 + 7 = 24.
constexpr std::size_t stampLength = 24; // 2024-05-01--10-00-00-123

// What a parsed name yields: the creation time from the stamp, the sequence (0 when the name has
// no _N suffix) and the full path.
struct FileName {
    system_clock::time_point created;
    int sequence = 0;
    fs::path path;
};

// Converts whole seconds with gmtime_r and appends the millisecond remainder. For example, 1500 ms
// past the epoch gives 01 in the seconds field and 500 for the milliseconds.
std::string stampOf(system_clock::time_point time) {
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}--{:02}-{:02}-{:02}-{:03}", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis % 1000));
}

// Succeeds only when the whole text is a decimal number: "07" reads as 7, while "7x" or an empty
// text fails. This lets the parsers reject names that contain stray characters.
bool readNumber(std::string_view text, int& value) {
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

std::optional<system_clock::time_point> parseStamp(std::string_view stamp) {
    if (stamp.size() != stampLength) {
        return std::nullopt;
    }
    int year, month, day, hour, minute, second, millis;
    // Every separator position is checked before any field is read, so only texts laid out exactly
    // as stampOf writes them get through.
    if (stamp[4] != '-' || stamp[7] != '-' || stamp.substr(10, 2) != "--" || stamp[14] != '-' ||
        stamp[17] != '-' || stamp[20] != '-' || !readNumber(stamp.substr(0, 4), year) ||
        !readNumber(stamp.substr(5, 2), month) || !readNumber(stamp.substr(8, 2), day) ||
        !readNumber(stamp.substr(12, 2), hour) || !readNumber(stamp.substr(15, 2), minute) ||
        !readNumber(stamp.substr(18, 2), second) || !readNumber(stamp.substr(21, 3), millis)) {
        return std::nullopt;
    }
    std::tm utc{};
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    utc.tm_sec = second;
    // timegm treats the fields as UTC, which undoes stampOf's gmtime_r.
    const auto seconds = timegm(&utc);
    return system_clock::from_time_t(seconds) + std::chrono::milliseconds(millis);
}

// Accepts "<prefix>-<stamp>.log" and "<prefix>-<stamp>_N.log". With a prefix "app", the name
// "app-<stamp>_3.log" gives sequence 3, while anything between the stamp and the extension other
// than "_" plus digits rejects the name.
std::optional<FileName> parseFileName(const fs::path& path, const std::string& prefix) {
    const auto name = path.filename().string();
    const auto head = prefix + "-";
    // This length check comes first so that the substrings taken below are always in range.
    if (name.size() < head.size() + stampLength + extension.size() ||
        name.compare(0, head.size(), head) != 0 || !name.ends_with(extension)) {
        return std::nullopt;
    }
    std::string_view middle(name);
    middle = middle.substr(head.size(), middle.size() - head.size() - extension.size());
    const auto created = parseStamp(middle.substr(0, stampLength));
    if (!created) {
        return std::nullopt;
    }
    int sequence = 0;
    const auto suffix = middle.substr(stampLength);
    // A bare "_" is rejected, because readNumber fails on empty text.
    if (!suffix.empty() && (suffix[0] != '_' || !readNumber(suffix.substr(1), sequence))) {
        return std::nullopt;
    }
    return FileName{*created, sequence, path};
}

// An error from the iterator ends the listing with what was found so far, and a missing folder
// gives an empty list.
std::vector<FileName> listFiles(const fs::path& folder, const std::string& prefix) {
    std::vector<FileName> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // Only the sink's own files: a link is never followed, so nothing outside the folder counts.
        if (it->is_symlink(error) || !it->is_regular_file(error)) {
            continue;
        }
        if (auto parsed = parseFileName(it->path(), prefix)) {
            files.push_back(std::move(*parsed));
        }
    }
    // Sorting by stamp and then by sequence keeps files from the same millisecond in creation
    // order, so back() is the newest.
    std::sort(files.begin(), files.end(), [](const FileName& a, const FileName& b) {
        return a.created != b.created ? a.created < b.created : a.sequence < b.sequence;
    });
    return files;
}

} // namespace

RollingFileSink::RollingFileSink(fs::path folder, Options options, Clock clock)
    : m_folder(std::move(folder))
    , m_options(std::move(options))
    , m_clock(std::move(clock)) {
    // Each line shows the time with milliseconds, the level name in brackets and the payload.
    set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    openCurrent();
}

RollingFileSink::~RollingFileSink() = default;

RollingFileSink::Clock RollingFileSink::defaultClock() {
    return [] {
        return system_clock::now();
    };
}

std::optional<fs::path> RollingFileSink::currentLogFile() {
    // Takes spdlog's sink mutex, because sink_it_ swaps m_file and m_path while holding that same
    // mutex.
    std::lock_guard lock(mutex_);
    if (!m_file) {
        return std::nullopt;
    }
    return m_path;
}

// Only reads the folder, so it takes no lock.
std::vector<fs::path> RollingFileSink::logFiles() const {
    return logFilesIn(m_folder, m_options.fileNamePrefix);
}

std::vector<fs::path> RollingFileSink::logFilesIn(const fs::path& folder, const std::string& fileNamePrefix) {
    std::vector<fs::path> paths;
    for (auto& file : listFiles(folder, fileNamePrefix)) {
        paths.push_back(std::move(file.path));
    }
    return paths;
}

// Errors from creating the folder and from chmod are ignored; such a failure shows up only when no
// file can be opened.
void RollingFileSink::openCurrent() {
    std::error_code error;
    fs::create_directories(m_folder, error);
    ::chmod(m_folder.c_str(), 0700);
    const auto files = listFiles(m_folder, m_options.fileNamePrefix);
    if (!files.empty()) {
        const auto& newest = files.back();
        const auto size = fs::file_size(newest.path, error);
        // This is the same test as needsRolling. O_NOFOLLOW also refuses the file if it was
        // replaced by a symbolic link after the listing.
        if (!error && m_clock() - newest.created < m_options.rollingFrequency &&
            size < m_options.maximumFileSize) {
            const int fd = ::open(newest.path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
            if (fd >= 0) {
                // On success fdopen takes over fd; otherwise fd is closed here and a new file is
                // started.
                m_file.reset(::fdopen(fd, "a"));
                if (m_file) {
                    m_path = newest.path;
                    m_created = newest.created;
                    m_size = size;
                    return;
                }
                ::close(fd);
            }
        }
    }
    startNewFile();
}

void RollingFileSink::startNewFile() {
    closeFile();
    const auto now = m_clock();
    const auto stamp = stampOf(now);
    // Tries up to 1000 names per stamp: first one without a sequence, then _1, _2 and so on.
    // O_EXCL makes an existing name fail with EEXIST, so a second file in the same millisecond
    // gets _1. Any other error, or all 1000 names taken, leaves no file open, and sink_it_ tries
    // again at the next message.
    for (int sequence = 0; sequence < 1000; ++sequence) {
        const auto name =
            sequence == 0 ? fmt::format("{}-{}{}", m_options.fileNamePrefix, stamp, extension)
                          : fmt::format("{}-{}_{}{}", m_options.fileNamePrefix, stamp, sequence, extension);
        const auto path = m_folder / name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return;
        }
        m_file.reset(::fdopen(fd, "a"));
        if (!m_file) {
            ::close(fd);
            return;
        }
        m_path = path;
        // The name keeps only milliseconds, so m_created is truncated to exactly what a restart
        // would read back from the name.
        m_created = parseStamp(stamp).value_or(now);
        m_size = 0;
        // Pruning runs after creation, so the new file counts among the ones kept.
        pruneOldFiles();
        return;
    }
}

void RollingFileSink::closeFile() {
    m_file.reset();
    m_path.clear();
    m_size = 0;
}

void RollingFileSink::pruneOldFiles() {
    auto files = listFiles(m_folder, m_options.fileNamePrefix);
    const auto keep = std::max<std::size_t>(m_options.maximumNumberOfLogFiles, 1);
    std::error_code error;
    // files is oldest first, and all but the last `keep` are removed: with keep 7 and 9 files,
    // indices 0 and 1 go. At least one file is kept, and the current file is never removed.
    for (std::size_t i = 0; i + keep < files.size(); ++i) {
        if (files[i].path != m_path) {
            fs::remove(files[i].path, error);
        }
    }
}

bool RollingFileSink::needsRolling() const {
    return m_clock() - m_created >= m_options.rollingFrequency || m_size >= m_options.maximumFileSize;
}

void RollingFileSink::sink_it_(const spdlog::details::log_msg& msg) {
    // A missing file, because an earlier open failed, is handled like a due roll, so each message
    // retries.
    if (!m_file || needsRolling()) {
        startNewFile();
        if (!m_file) {
            return;
        }
    }
    spdlog::memory_buf_t formatted;
    formatter_->format(msg, formatted);
    // m_size counts the bytes that were actually written. Flushing after every message keeps the
    // file complete if the process dies.
    const auto written = std::fwrite(formatted.data(), 1, formatted.size(), m_file.get());
    m_size += written;
    std::fflush(m_file.get());
}

void RollingFileSink::flush_() {
    if (m_file) {
        std::fflush(m_file.get());
    }
}

} // namespace platform::logging
