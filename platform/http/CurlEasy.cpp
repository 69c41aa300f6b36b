/*
 * Wraps one libcurl easy handle with the settings every transfer shares, and checks addresses
 * before they reach it. The constructor and reset() both end in applyDefaults(), so a new handle
 * and a reused one start from the same options. setUrl() runs isHttpAddress() first and throws
 * instead of setting an address it refuses.
 */
#include "platform/http/CurlEasy.hpp"

#include "platform/http/HttpError.hpp"

#include <mutex>

namespace platform::http {

namespace {
void initialiseOnce() {
    // call_once runs the global libcurl setup a single time, even when handles are first made on
    // several threads at once.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct UrlDeleter {
    void operator()(CURLU* url) const noexcept { curl_url_cleanup(url); }
};
} // namespace

bool isHttpAddress(const std::string& url) {
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return false;
    }
    char* scheme = nullptr;
    char* host = nullptr;
    bool ok = curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
              curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK;
    if (ok) {
        const std::string s = scheme;
        ok = (s == "http" || s == "https") && host != nullptr && *host != '\0';
    }
    // Both strings are freed whether the checks passed or not.
    curl_free(scheme);
    curl_free(host);
    return ok;
}

CurlEasy::CurlEasy() {
    initialiseOnce();
    m_handle.reset(curl_easy_init());
    if (!m_handle) {
        throw HttpError(HttpError::Kind::transferFailed, "cannot create a transfer handle");
    }
    applyDefaults();
}

void CurlEasy::reset() {
    // curl_easy_reset clears every option, so the shared settings must be applied again.
    curl_easy_reset(m_handle.get());
    applyDefaults();
}

void CurlEasy::applyDefaults() {
    CURL* h = m_handle.get();
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 30L);
    // An empty string asks libcurl to offer and decode every compression it was built with.
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
}

void CurlEasy::setUrl(const std::string& url) {
    if (!isHttpAddress(url)) {
        throw HttpError(HttpError::Kind::invalidAddress, "not an http or https address");
    }
    curl_easy_setopt(m_handle.get(), CURLOPT_URL, url.c_str());
}

std::string CurlEasy::describe(CURLcode code) {
    return curl_easy_strerror(code);
}

} // namespace platform::http
