#pragma once

#include <filesystem>

namespace platform::http::testing {

// A fresh P-256 key and a self-signed certificate for 127.0.0.1 (one day long), written as PEM files
// into a temporary folder of their own, which goes with the object. For loopback servers that speak
// TLS; a client trusts the server by taking certificateFile() as its only authority.
class TestCertificate {
public:
    TestCertificate();
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    const std::filesystem::path& certificateFile() const noexcept { return m_certificate; }
    const std::filesystem::path& keyFile() const noexcept { return m_key; }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_certificate;
    std::filesystem::path m_key;
};

} // namespace platform::http::testing
