/*
 * Turns a MultipartForm into a libcurl form tied to one handle, checking each file part on disk
 * before its part is added. Any failed step throws HttpError(multipartEncoding). The form built up
 * to that point is already owned by m_mime and is freed with it.
 */
#include "platform/http/CurlMime.hpp"

#include "platform/http/HttpError.hpp"

#include <filesystem>
#include <fstream>

namespace platform::http {

namespace {
[[noreturn]] void fail(const char* detail) {
    throw HttpError(HttpError::Kind::multipartEncoding, detail);
}

// File paths stay out of the error text: they can name the user.
void checkFile(const MultipartForm::Part& part) {
    const std::filesystem::path& file = part.file;
    const std::string extension = file.extension().string();
    if (part.fileName.empty() || file.filename().empty()) {
        fail("a file part has no file name");
    }
    // extension() keeps the dot. "a.pdf" gives ".pdf" and passes; "report." gives "." and "report"
    // gives "", and both are refused.
    if (extension.size() <= 1) {
        fail("a file part's name has no extension");
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) || error) {
        fail("a file part is missing or not a regular file");
    }
    // Only whether the size can be read matters; the value itself is dropped.
    static_cast<void>(std::filesystem::file_size(file, error));
    if (error) {
        fail("the size of a file part cannot be read");
    }
    if (!std::ifstream(file, std::ios::binary).is_open()) {
        fail("a file part cannot be opened for reading");
    }
}
} // namespace

CurlMime::CurlMime(CURL* handle, const MultipartForm& form)
    : m_mime(curl_mime_init(handle)) {
    if (!m_mime) {
        fail("cannot create the form");
    }
    // A file part is checked before its part is added, so a bad file stops the form without
    // leaving an unfilled part.
    for (const auto& part : form.parts()) {
        if (part.isFile()) {
            checkFile(part);
        }
        curl_mimepart* mimePart = curl_mime_addpart(m_mime.get());
        if (mimePart == nullptr || curl_mime_name(mimePart, part.name.c_str()) != CURLE_OK) {
            fail("cannot add a part to the form");
        }
        CURLcode code = CURLE_OK;
        if (part.isFile()) {
            code = curl_mime_filedata(mimePart, part.file.c_str());
            if (code == CURLE_OK) {
                code = curl_mime_filename(mimePart, part.fileName.c_str());
            }
            if (code == CURLE_OK) {
                code = curl_mime_type(mimePart, part.contentType.c_str());
            }
        } else {
            // libcurl copies these bytes, so the part does not depend on the form's storage
            // staying alive.
            code = curl_mime_data(mimePart, part.data.data(), part.data.size());
        }
        if (code != CURLE_OK) {
            fail("cannot fill a part of the form");
        }
    }
}

} // namespace platform::http
