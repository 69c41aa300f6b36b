#include "app/Stores/DownloadedCopy.hpp"

#include <system_error>

DownloadedCopy::~DownloadedCopy() {
    // A download that failed early may have written nothing.
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
}
