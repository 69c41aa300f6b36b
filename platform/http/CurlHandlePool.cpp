#include "platform/http/CurlHandlePool.hpp"

#include "platform/http/HttpError.hpp"

namespace platform::http {

CurlHandlePool::Handle::Handle()
    : multi(curl_multi_init()) {
    if (multi == nullptr) {
        throw HttpError(HttpError::Kind::transferFailed, "cannot create a transfer handle");
    }
    // A few idle connections per handle: one host is the usual case, a redirect may add another.
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, 4L);
}

CurlHandlePool::Handle::~Handle() {
    // The easy handle is detached after every transfer; its connections close with the multi handle.
    curl_multi_cleanup(multi);
}

CurlHandlePool::Lease::Lease(std::unique_ptr<Handle> handle, std::shared_ptr<CurlHandlePool> pool)
    : m_handle(std::move(handle))
    , m_pool(std::move(pool)) {}

CurlHandlePool::Lease::~Lease() {
    if (m_handle) {
        m_pool->giveBack(std::move(m_handle));
    }
}

std::shared_ptr<CurlHandlePool> CurlHandlePool::make(std::size_t idleLimit) {
    return std::shared_ptr<CurlHandlePool>(new CurlHandlePool(idleLimit));
}

CurlHandlePool::CurlHandlePool(std::size_t idleLimit)
    : m_idleLimit(idleLimit) {}

CurlHandlePool::Lease CurlHandlePool::acquire() {
    std::unique_ptr<Handle> handle;
    {
        std::lock_guard lock(m_mutex);
        if (!m_idle.empty()) {
            handle = std::move(m_idle.back());
            m_idle.pop_back();
        }
    }
    if (handle) {
        handle->easy.reset();
    } else {
        handle = std::make_unique<Handle>();
    }
    // reset() forgets the share too.
    curl_easy_setopt(handle->easy.get(), CURLOPT_SHARE, m_share.get());
    return Lease(std::move(handle), shared_from_this());
}

std::size_t CurlHandlePool::idleCount() const {
    std::lock_guard lock(m_mutex);
    return m_idle.size();
}

void CurlHandlePool::giveBack(std::unique_ptr<Handle> handle) {
    std::unique_lock lock(m_mutex);
    if (m_idle.size() < m_idleLimit) {
        m_idle.push_back(std::move(handle));
        return;
    }
    lock.unlock();
    // Dropped outside the lock: closing its connections may take a moment.
}

} // namespace platform::http
