#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform::http {

// A multipart/form-data body (RFC 7578) described part by part. Files are not read here: the
// transfer streams them from disk, so a form of any size needs neither memory nor a temporary file.
// A file part whose path has no file name or no extension makes the upload fail with
// HttpError(multipartEncoding) before anything is sent; so does a file that cannot be read.
class MultipartForm {
public:
    struct Part {
        std::string name;
        std::string data;           // data parts only
        std::filesystem::path file; // file parts only
        std::string fileName;       // file parts: the path's last component
        std::string contentType;    // file parts: by extension
        bool isFile() const noexcept { return !file.empty(); }
    };

    // A data part: only its name and the bytes.
    void append(std::string data, std::string name);
    // A file part: its name, the file's last path component as file name and a content type
    // from the extension ("application/octet-stream" when none is known).
    void appendFile(const std::filesystem::path& file, std::string name);

    const std::vector<Part>& parts() const noexcept { return m_parts; }

private:
    std::vector<Part> m_parts;
};

} // namespace platform::http
