/*
 * Creates a uniquely named folder under the system temporary folder, and deletes it with
 * everything in it when the object is destroyed.
 */
#include "platform/cache/tests/TempFolder.hpp"

#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <system_error>

namespace platform::cache::testing {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "taloven-cache-test-XXXXXX").string();
    // mkdtemp fills in the six X's of the buffer in place.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
}

TempFolder::~TempFolder() {
    // The error is ignored so that the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace platform::cache::testing
