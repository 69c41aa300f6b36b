#pragma once

#include "platform/http/HttpError.hpp"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace TVKAPI::testing {

// A fresh folder under the temporary directory, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "taloven-backend-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a scratch folder");
        }
        m_path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const noexcept { return m_path; }

    // Writes `content` to `name` inside the folder and gives its path.
    std::filesystem::path write(const std::string& name, const std::string& content) const {
        const auto file = m_path / name;
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

private:
    std::filesystem::path m_path;
};

// Every message of a failure and of the failures it carries, joined: what a log line could show.
inline std::string chainText(const std::exception_ptr& failure) {
    if (!failure) {
        return {};
    }
    try {
        std::rethrow_exception(failure);
    } catch (const platform::http::HttpError& error) {
        return std::string(error.what()) + " | " + chainText(error.retryError()) + " | " +
               chainText(error.underlying());
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return {};
    }
}

inline std::string chainText(const platform::http::HttpError& failure) {
    return chainText(std::make_exception_ptr(failure));
}

} // namespace TVKAPI::testing
