#pragma once

#include <filesystem>

// A playlist file downloaded into the private temporary folder for one operation: removed when the
// operation ends, whether the file was stored, uploaded or failed. Every add or reload downloads a
// full copy, so none may be left behind.
class DownloadedCopy {
public:
    explicit DownloadedCopy(std::filesystem::path path)
        : m_path(std::move(path)) {}
    ~DownloadedCopy();
    DownloadedCopy(const DownloadedCopy&) = delete;
    DownloadedCopy& operator=(const DownloadedCopy&) = delete;

    const std::filesystem::path& path() const noexcept { return m_path; }

private:
    std::filesystem::path m_path;
};
