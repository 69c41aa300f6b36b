#pragma once

#include "platform/http/MultipartForm.hpp"

#include <curl/curl.h>
#include <memory>

namespace platform::http {

// The libcurl form of a MultipartForm for one transfer. File parts are checked here and then
// streamed from disk by libcurl.
class CurlMime {
public:
    // Throws HttpError(multipartEncoding) when a file part has no file name or extension, or its
    // file is missing, not a regular file, or cannot be opened for reading.
    CurlMime(CURL* handle, const MultipartForm& form);

    curl_mime* get() const noexcept { return m_mime.get(); }

private:
    struct Deleter {
        void operator()(curl_mime* mime) const noexcept { curl_mime_free(mime); }
    };
    std::unique_ptr<curl_mime, Deleter> m_mime;
};

} // namespace platform::http
