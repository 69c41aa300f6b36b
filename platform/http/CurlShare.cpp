/*
 * Creates a libcurl share of DNS answers and TLS sessions, whose locking goes through one mutex
 * per kind of shared data.
 */
#include "platform/http/CurlShare.hpp"

#include "platform/http/HttpError.hpp"

namespace platform::http {

CurlShare::CurlShare()
    : m_share(curl_share_init()) {
    if (m_share == nullptr) {
        throw HttpError(HttpError::Kind::transferFailed, "cannot create a transfer share");
    }
    curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, &CurlShare::lock);
    curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, &CurlShare::unlock);
    // The share keeps this address, so the object can be neither copied nor moved once made.
    curl_share_setopt(m_share, CURLSHOPT_USERDATA, this);
    curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
}

CurlShare::~CurlShare() {
    curl_share_cleanup(m_share);
}

void CurlShare::lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    // The access mode is ignored: every lock is exclusive.
    static_cast<CurlShare*>(user)->m_locks.at(static_cast<std::size_t>(data)).lock();
}

void CurlShare::unlock(CURL*, curl_lock_data data, void* user) {
    static_cast<CurlShare*>(user)->m_locks.at(static_cast<std::size_t>(data)).unlock();
}

} // namespace platform::http
