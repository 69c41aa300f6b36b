/*
 * Downloads a body into a temporary file beside the destination and renames it into place only
 * after a 2xx transfer. download points libcurl's write and progress callbacks at one Transfer
 * record. writeBody checks the status at the first byte and appends each chunk, and either
 * callback can stop the transfer. After perform, download turns the recorded cause into an
 * HttpError; unless commit ran, PartialFile's destructor removes the file.
 */
#include "platform/http/FileDownloader.hpp"

#include "platform/http/CurlEasy.hpp"
#include "platform/http/HttpError.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <system_error>
#include <unistd.h>

namespace platform::http {

namespace {

// Wraps errno as a fileSystem HttpError whose message uses the system's text and whose underlying
// exception is a filesystem_error naming the path.
HttpError fileSystemError(const std::string& what, const std::filesystem::path& path, int error) {
    const std::error_code code(error, std::generic_category());
    return HttpError(HttpError::Kind::fileSystem, what + ": " + code.message(), std::nullopt, std::nullopt,
                     std::make_exception_ptr(std::filesystem::filesystem_error(what, path, code)));
}

// The body's file while it downloads: created beside the destination so that the final rename stays on
// one file system, and removed unless committed.
class PartialFile {
public:
    explicit PartialFile(const std::filesystem::path& destination) {
        std::string name = destination.string() + ".part-XXXXXX";
        // mkostemp fills in the X's in place, so name must be writable; O_CLOEXEC keeps the
        // descriptor out of child processes.
        m_descriptor = ::mkostemp(name.data(), O_CLOEXEC);
        if (m_descriptor < 0) {
            throw fileSystemError("cannot create the download file", destination, errno);
        }
        m_path = name;
    }
    ~PartialFile() {
        closeDescriptor();
        if (!m_committed) {
            ::unlink(m_path.c_str());
        }
    }
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    // False with errno set when the bytes could not be written.
    bool write(const char* data, std::size_t size) {
        // A short write of 4 of 10 bytes resumes at data + 4 with 6 left; EINTR retries the call
        // without losing that progress.
        while (size > 0) {
            const ssize_t written = ::write(m_descriptor, data, size);
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return false;
            }
            data += written;
            size -= static_cast<std::size_t>(written);
        }
        return true;
    }

    void commit(const std::filesystem::path& destination) {
        // Close errors can report failed writes, so a file whose close failed never replaces the
        // destination.
        if (!closeDescriptor()) {
            throw fileSystemError("cannot write the download file", m_path, errno);
        }
        if (::rename(m_path.c_str(), destination.c_str()) != 0) {
            throw fileSystemError("cannot move the download file to its destination", destination, errno);
        }
        // Set only after the rename succeeds, so a failed rename still leaves the destructor to
        // remove the partial file.
        m_committed = true;
    }

private:
    // Marks the descriptor closed so that commit followed by the destructor never closes it twice.
    bool closeDescriptor() {
        if (m_descriptor < 0) {
            return true;
        }
        const int result = ::close(m_descriptor);
        m_descriptor = -1;
        return result == 0;
    }

    std::filesystem::path m_path;
    int m_descriptor = -1;
    bool m_committed = false;
};

// Shared by both callbacks through libcurl's user pointers; libcurl itself only sees a short
// return, so badStatus and writeError keep the real cause for download to report.
struct Transfer {
    CURL* handle;
    PartialFile& file;
    const CancellationToken& cancel;
    bool statusChecked = false;
    std::optional<long> badStatus;
    std::optional<int> writeError;
};

bool isSuccess(long status) {
    return status >= 200 && status <= 299;
}

// Returning fewer than size * count bytes makes libcurl abort with a write error.
std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    if (transfer.cancel.isCancelled()) {
        return 0;
    }
    // An error page is no download: stop at its first byte.
    if (!transfer.statusChecked) {
        transfer.statusChecked = true;
        long status = 0;
        curl_easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &status);
        if (!isSuccess(status)) {
            transfer.badStatus = status;
            return 0;
        }
    }
    if (!transfer.file.write(data, size * count)) {
        transfer.writeError = errno;
        return 0;
    }
    return size * count;
}

// Lets cancellation act even while no bytes arrive; a non-zero return aborts the transfer.
int reportProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(context)->cancel.isCancelled() ? 1 : 0;
}

HttpError badStatusError(long status) {
    return HttpError(HttpError::Kind::badStatus, std::to_string(status), std::nullopt, status);
}

} // namespace

void FileDownloader::download(const std::string& url, const std::filesystem::path& destination,
                              const CancellationToken& cancel) const {
    CurlEasy easy;
    easy.setUrl(url);
    // Checked before any partial file exists.
    if (cancel.isCancelled()) {
        throw HttpError(HttpError::Kind::cancelled, "");
    }
    PartialFile file(destination);
    Transfer transfer{easy.get(), file, cancel, false, std::nullopt, std::nullopt};

    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &writeBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &reportProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    // Aborts when the rate stays under one byte per second for stallTimeout seconds, 60 by
    // default.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_options.stallTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, 128L * 1024L);

    const CURLcode result = curl_easy_perform(handle);
    // Stops made by a callback also leave result non-OK, so their specific causes are checked
    // before the generic transferFailed.
    if (cancel.isCancelled()) {
        throw HttpError(HttpError::Kind::cancelled, "");
    }
    if (transfer.badStatus) {
        throw badStatusError(*transfer.badStatus);
    }
    if (transfer.writeError) {
        throw fileSystemError("cannot write the download file", destination, *transfer.writeError);
    }
    if (result != CURLE_OK) {
        throw HttpError(HttpError::Kind::transferFailed, CurlEasy::describe(result),
                        static_cast<int>(result));
    }
    // An error answer with no body never reaches writeBody; a 404 with an empty body fails here as
    // badStatus 404.
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    if (!isSuccess(status)) {
        throw badStatusError(status);
    }
    file.commit(destination);
}

} // namespace platform::http
