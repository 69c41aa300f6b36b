#pragma once

#include <curl/curl.h>
#include <memory>
#include <string>

namespace platform::http {

// One libcurl easy handle with the settings every transfer of this app shares: http and https only
// (also after redirects), TLS verification on, redirects followed, no signals.
// Not thread-safe: one handle serves one transfer at a time on one thread.
class CurlEasy {
public:
    CurlEasy();

    CURL* get() const noexcept { return m_handle.get(); }

    // Back to the shared settings, as new; the connections, TLS sessions and DNS answers it holds stay.
    void reset();

    // Throws HttpError(invalidAddress) unless the address parses and is http or https.
    void setUrl(const std::string& url);

    // A short description of a libcurl failure, free of the address.
    static std::string describe(CURLcode code);

private:
    void applyDefaults();

    struct Deleter {
        void operator()(CURL* handle) const noexcept { curl_easy_cleanup(handle); }
    };
    std::unique_ptr<CURL, Deleter> m_handle;
};

// True when the text parses as an absolute http or https address with a host.
bool isHttpAddress(const std::string& url);

} // namespace platform::http
