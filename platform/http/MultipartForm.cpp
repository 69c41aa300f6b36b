/*
 * Records form parts; file parts take their file name and content type from the path.
 */
#include "platform/http/MultipartForm.hpp"

#include "platform/http/ContentTypes.hpp"

namespace platform::http {

void MultipartForm::append(std::string data, std::string name) {
    Part part;
    part.name = std::move(name);
    part.data = std::move(data);
    m_parts.push_back(std::move(part));
}

void MultipartForm::appendFile(const std::filesystem::path& file, std::string name) {
    Part part;
    part.name = std::move(name);
    // An empty path is stored as "/" so the part still counts as a file part, while its file name
    // stays empty.
    part.file = file.empty() ? std::filesystem::path("/") : file;
    part.fileName = file.filename().string();
    std::string extension = file.extension().string();
    // Drops the leading dot: "report.pdf" gives "pdf" for the lookup.
    if (!extension.empty()) {
        extension.erase(0, 1);
    }
    part.contentType = ContentTypes::forExtension(extension);
    m_parts.push_back(std::move(part));
}

} // namespace platform::http
