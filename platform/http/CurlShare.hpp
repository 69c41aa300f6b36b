#pragma once

#include <array>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace platform::http {

// A libcurl share of DNS answers and TLS sessions between the easy handles of one client, so that a
// new connection to a host resumes the TLS session of an earlier one. Connections themselves are not
// shared (libcurl cannot share them between threads); each pooled handle keeps its own.
// Thread-safe: libcurl takes the share's locks through the callbacks below.
class CurlShare {
public:
    CurlShare();
    ~CurlShare();
    CurlShare(const CurlShare&) = delete;
    CurlShare& operator=(const CurlShare&) = delete;

    CURLSH* get() const noexcept { return m_share; }

private:
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user);
    static void unlock(CURL*, curl_lock_data data, void* user);

    CURLSH* m_share = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> m_locks;
};

} // namespace platform::http
