#pragma once

#include "platform/http/CancellationToken.hpp"

#include <chrono>
#include <filesystem>
#include <string>

namespace platform::http {

// Downloads an http or https address into a local file.
//
// The body goes to a partial file beside the destination, which is renamed over the destination only
// when the whole body arrived with a 2xx status; on any failure the partial file is removed and the
// destination is left as it was. Errors are HttpError and never carry the address.
// Stateless: one downloader may serve several threads at once.
class FileDownloader {
public:
    struct Options {
        // A transfer slower than one byte per second for this long is abandoned as failed.
        std::chrono::seconds stallTimeout{60};
    };

    FileDownloader() = default;
    explicit FileDownloader(Options options)
        : m_options(options) {}

    // Throws HttpError: invalidAddress (not an http/https address), transferFailed (with the libcurl
    // code), badStatus (with the status, for an answer outside 2xx), cancelled (once `cancel` fired),
    // fileSystem (the partial file cannot be created, written or renamed).
    void download(const std::string& url, const std::filesystem::path& destination,
                  const CancellationToken& cancel = CancellationToken()) const;

private:
    Options m_options;
};

} // namespace platform::http
