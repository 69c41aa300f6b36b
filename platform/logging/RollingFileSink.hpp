#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <spdlog/sinks/base_sink.h>
#include <string>
#include <vector>

namespace platform::logging {

// A log file that starts afresh when it is older than the rolling frequency (or larger than the
// maximum size) and keeps only the newest files. The files' creation times are in their names
// ("taloven-2024-05-01--10-00-00-123.log", UTC), so that a restart continues the current file
// and a fake clock drives the rolling in tests. Files and folder are owner-only.
// Thread-safe through spdlog's sink mutex.
class RollingFileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    struct Options {
        std::chrono::seconds rollingFrequency{604800};
        std::size_t maximumNumberOfLogFiles = 7;
        std::uint64_t maximumFileSize = 1024 * 1024;
        std::string fileNamePrefix = "taloven";
    };

    RollingFileSink(std::filesystem::path folder, Options options, Clock clock = defaultClock());
    ~RollingFileSink() override;

    static Clock defaultClock();

    const std::filesystem::path& folder() const noexcept { return m_folder; }
    // The file being written, none when it could not be opened.
    std::optional<std::filesystem::path> currentLogFile();
    // The log files of this sink's folder, oldest first.
    std::vector<std::filesystem::path> logFiles() const;
    // The log files that a sink with this prefix keeps in `folder`, oldest first: regular files
    // named as the sink names them; symbolic links and other files are left out.
    static std::vector<std::filesystem::path> logFilesIn(const std::filesystem::path& folder,
                                                         const std::string& fileNamePrefix);

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override;

private:
    struct FileCloser {
        void operator()(std::FILE* file) const noexcept { std::fclose(file); }
    };

    void openCurrent();
    void startNewFile();
    void closeFile();
    void pruneOldFiles();
    bool needsRolling() const;

    std::filesystem::path m_folder;
    Options m_options;
    Clock m_clock;
    std::unique_ptr<std::FILE, FileCloser> m_file;
    std::filesystem::path m_path;
    std::chrono::system_clock::time_point m_created;
    std::uint64_t m_size = 0;
};

} // namespace platform::logging
