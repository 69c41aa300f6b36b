/*
 * Prepares the two files attached to an issue report: a ZIP of the app's log files and a text of
 * device and playlist details, both put in the temporary folder under fixed names. Each getter
 * removes the file of an earlier request, writes a new one and returns an attachment naming it; on
 * failure it logs the error and returns nothing. removeAttachments deletes both files. Log files
 * are read without following a link and stored uncompressed, and playlist addresses are redacted
 * in the device text.
 */
#include "app/OpenIssueHelper.hpp"

#include "app/Async/AsyncDatabase.hpp"
#include "database/PlaylistDao.hpp"
#include "database/ProgrammeDao.hpp"
#include "platform/logging/RollingFileSink.hpp"
#include "platform/redaction/Redaction.hpp"
#include "platform/sql/Request.hpp"

#include <QFile>
#include <QPointer>
#include <QSaveFile>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace fs = std::filesystem;
using platform::logging::LogLevel;
using platform::logging::SourceLocation;

namespace {

// Uses the platform's file-name encoding, so a folder name with non-ASCII characters maps to the
// bytes the file system uses.
fs::path pathOf(const QString& folder) {
    return fs::path(QFile::encodeName(folder).toStdString());
}

struct ArchiveCloser {
    // zip_discard frees the archive without writing it, so an archive dropped on an error is never
    // written out.
    void operator()(zip_t* archive) const noexcept { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// A file descriptor closed when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) noexcept
        : m_fd(fd) {}
    // Only a valid, non-negative descriptor is closed, so the result of a failed open can be
    // wrapped too.
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    // A copy would close the same descriptor twice.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const noexcept { return m_fd; }

private:
    int m_fd;
};

[[noreturn]] void fail(const std::string& what, zip_t* archive) {
    // Adds libzip's message for the archive's last error when an archive is given.
    throw std::runtime_error(what + (archive ? std::string(": ") + zip_strerror(archive) : std::string()));
}

// The whole content of a regular file, read without following a link.
std::string readRegularFile(const fs::path& file) {
    // O_NOFOLLOW makes the open fail when the last path component is a symbolic link; O_CLOEXEC
    // keeps the descriptor out of child processes.
    const FileDescriptor descriptor(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    const int fd = descriptor.get();
    if (fd < 0) {
        throw fs::filesystem_error("cannot read log file", file,
                                   std::error_code(errno, std::generic_category()));
    }
    struct stat info {};
    // Checked on the open descriptor, so the test applies to the very file that was opened.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        throw fs::filesystem_error("not a regular log file", file,
                                   std::make_error_code(std::errc::invalid_argument));
    }
    std::string content;
    char buffer[65536];
    for (;;) {
        // Reads 64 KiB at a time until read returns 0 at the end of the file.
        const auto count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            throw fs::filesystem_error("cannot read log file", file,
                                       std::error_code(errno, std::generic_category()));
        }
        if (count == 0) {
            return content;
        }
        content.append(buffer, static_cast<std::size_t>(count));
    }
}

void addStored(zip_t* archive, const std::string& entry, const std::string& content) {
    // libzip frees the copy when the archive is written or discarded.
    void* copy = std::malloc(content.empty() ? 1 : content.size());
    if (!copy) {
        throw std::bad_alloc();
    }
    std::copy(content.begin(), content.end(), static_cast<char*>(copy));
    // The final 1 passes the copy to libzip; if the call fails the copy is still ours and is freed
    // here.
    zip_source_t* source = zip_source_buffer(archive, copy, content.size(), 1);
    if (!source) {
        std::free(copy);
        fail("cannot add " + entry, archive);
    }
    const auto index = zip_file_add(archive, entry.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // The source is freed here only because zip_file_add did not take it.
        zip_source_free(source);
        fail("cannot add " + entry, archive);
    }
    // Stores the entry without compression.
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) != 0) {
        fail("cannot store " + entry, archive);
    }
}

} // namespace

OpenIssueHelper::OpenIssueHelper(AsyncDatabase& database, Facilities facilities, QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_facilities(std::move(facilities)) {}

// A fixed name in the temporary folder, so each request overwrites the same path.
fs::path OpenIssueHelper::logsFile() const {
    return pathOf(m_facilities.temporaryFolder) / logsFileName;
}

fs::path OpenIssueHelper::deviceInfoFile() const {
    return pathOf(m_facilities.temporaryFolder) / deviceInfoFileName;
}

std::optional<TVKAPI::JiraAttachment> OpenIssueHelper::getLogsAttachment() {
    const auto destination = logsFile();
    std::error_code ignored;
    // A leftover archive from an earlier request goes first, since zipLogFolder opens with
    // ZIP_EXCL and would fail on an existing file.
    fs::remove(destination, ignored);
    try {
        zipLogFolder(destination);
        return TVKAPI::JiraAttachment{logsFileName, destination};
    } catch (const std::exception& error) {
        // Removes whatever the failed attempt left, so no partial archive is attached.
        fs::remove(destination, ignored);
        m_facilities.log.log(LogLevel::error, std::string("creating ZIP archive failed: ") + error.what(),
                             SourceLocation{sourceFile, "getLogsAttachment()", __LINE__});
        return std::nullopt;
    }
}

void OpenIssueHelper::zipLogFolder(const fs::path& destination) const {
    const auto& folder = m_facilities.logFolder;
    // A link, or anything that is not a folder, is refused before the archive is created.
    if (fs::is_symlink(folder) || !fs::is_directory(folder)) {
        throw fs::filesystem_error("no log folder", folder,
                                   std::make_error_code(std::errc::no_such_file_or_directory));
    }
    int error = 0;
    // ZIP_EXCL fails if the destination exists; nothing reaches the disk before zip_close.
    Archive archive(zip_open(destination.c_str(), ZIP_CREATE | ZIP_EXCL, &error));
    if (!archive) {
        // libzip reports a failed open only as a code, which is turned into text here.
        zip_error_t details;
        zip_error_init_with_code(&details, error);
        const std::string text = zip_error_strerror(&details);
        zip_error_fini(&details);
        throw std::runtime_error("cannot create archive: " + text);
    }
    // The entry folder takes the log folder's name; for a path ending in a separator the last name
    // is empty, so the parent's is used: /var/logs/ gives logs.
    const auto root =
        (folder.filename().empty() ? folder.parent_path().filename() : folder.filename()).string();
    if (zip_dir_add(archive.get(), root.c_str(), ZIP_FL_ENC_UTF_8) < 0) {
        fail("cannot add folder", archive.get());
    }
    for (const auto& file :
         platform::logging::RollingFileSink::logFilesIn(folder, m_facilities.logFileNamePrefix)) {
        // Each log file goes in as root/name and is read whole into memory first.
        addStored(archive.get(), root + "/" + file.filename().string(), readRegularFile(file));
    }
    // zip_close writes the file; if it fails, the archive stays open and the deleter discards it.
    if (zip_close(archive.get()) != 0) {
        fail("cannot write archive", archive.get());
    }
    // A successful close has already freed the handle, so the deleter must not discard it; the
    // file is then left readable and writable by its owner only.
    archive.release();
    ::chmod(destination.c_str(), 0600);
}

QCoro::Task<std::optional<TVKAPI::JiraAttachment>>
OpenIssueHelper::getDeviceInfoAttachment(QString appVersionName, QString appVersionNumber) {
    // The object may be deleted while the coroutine waits on a read; self then becomes null and
    // the coroutine returns without touching members.
    QPointer<OpenIssueHelper> self(this);
    // The device description is taken before the first suspension.
    const auto device = m_facilities.device.current();
    auto readPlaylists = m_database.read([](platform::sql::Database& database) {
        std::vector<PlaylistLine> lines;
        // Runs in the database's read; a playlist with no address gets an empty one, and a missing
        // channel count is written as 0.
        for (const auto& playlist : TVKDB::PlaylistDao::allWithLock(database)) {
            lines.push_back(
                PlaylistLine{playlist.name, playlist.m3uUrl.value_or(std::string()),
                             TVKDB::PlaylistDao::channelCount(database, playlist.id).value_or(0)});
        }
        return lines;
    });
    auto playlists = co_await std::move(readPlaylists);
    if (!self) {
        co_return std::nullopt;
    }
    auto readCount = m_database.read([](platform::sql::Database& database) {
        return platform::sql::Request<TVKDB::ProgrammeDao>().fetchCount(database);
    });
    const auto programmeCount = co_await std::move(readCount);
    if (!self) {
        co_return std::nullopt;
    }
    // The text is built only after both reads have completed.
    const auto text = deviceInfoText(appVersionName, appVersionNumber, device, playlists, programmeCount);
    const auto destination = deviceInfoFile();
    // Never an earlier request's file: it goes before the new one is written.
    std::error_code ignored;
    fs::remove(destination, ignored);
    // QSaveFile writes to a temporary file and replaces the destination only on commit, so a
    // failed write leaves no partial file.
    QSaveFile output(QFile::decodeName(QByteArray::fromStdString(destination.string())));
    // Any failed step, a short write included, fails the whole attachment.
    if (!output.open(QIODevice::WriteOnly) ||
        output.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !output.commit()) {
        m_facilities.log.log(
            LogLevel::error, "writing device information failed: " + output.errorString().toStdString(),
            SourceLocation{sourceFile, "getDeviceInfoAttachment(appVersionName:appVersionNumber:)",
                           __LINE__});
        co_return std::nullopt;
    }
    co_return TVKAPI::JiraAttachment{deviceInfoFileName, destination};
}

void OpenIssueHelper::removeAttachments() {
    // Tries both files even when the first removal fails, then throws only the first error;
    // fs::remove reports no error for a file that does not exist.
    std::optional<fs::filesystem_error> first;
    for (const auto& file : {logsFile(), deviceInfoFile()}) {
        std::error_code error;
        fs::remove(file, error);
        if (error && !first) {
            first.emplace("cannot remove attachment", file, error);
        }
    }
    if (first) {
        throw *first;
    }
}

std::string OpenIssueHelper::deviceInfoText(const QString& appVersionName, const QString& appVersionNumber,
                                            const platform::device::DeviceDescription& device,
                                            const std::vector<PlaylistLine>& playlists,
                                            std::int64_t programmeCount) {
    // Key: value lines, a blank line, one line per playlist, then the total number of programmes.
    std::string text = "AppVersionName: " + appVersionName.toStdString();
    text += "\nAppVersionNumber: " + appVersionNumber.toStdString();
    text += "\nDeviceType: " + device.model;
    text += "\nClientId: " + device.clientId.value_or(std::string());
    // The idiom is written as its number.
    text += "\nDeviceUserInterfaceIdiom: " + std::to_string(device.userInterfaceIdiom);
    text += "\nDeviceVersion: " + device.systemVersion;
    text += "\n\n";
    for (const auto& playlist : playlists) {
        // The playlist address goes through redaction, while the name is written as it is.
        text += "Playlist named '" + playlist.name + "' from '" +
                platform::redaction::redactAddresses(playlist.m3uUrl) + "' has '" +
                std::to_string(playlist.channelCount) + "' channels\n";
    }
    text += "\nTotal number of programmes: " + std::to_string(programmeCount);
    return text;
}
