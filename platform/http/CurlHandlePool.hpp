#pragma once

#include "platform/http/CurlEasy.hpp"
#include "platform/http/CurlShare.hpp"

#include <cstddef>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::http {

// Transfer handles kept between requests, so that a request to a host that an earlier one reached
// reuses its open connection (and TLS session) instead of connecting anew. A handle is an easy handle
// with the multi handle that runs it and holds its connection cache; one thread uses it at a time.
// Thread-safe: acquire() and the leases' release may come from any thread. A lease keeps the pool alive.
class CurlHandlePool : public std::enable_shared_from_this<CurlHandlePool> {
public:
    struct Handle {
        Handle();
        ~Handle();
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;

        CurlEasy easy;
        CURLM* multi = nullptr;
    };

    // Gives its handle back to the pool when it ends, unless the pool is full.
    class Lease {
    public:
        Lease(std::unique_ptr<Handle> handle, std::shared_ptr<CurlHandlePool> pool);
        ~Lease();
        Lease(Lease&&) noexcept = default;
        Lease& operator=(Lease&&) = delete;

        Handle& operator*() const noexcept { return *m_handle; }
        Handle* operator->() const noexcept { return m_handle.get(); }

    private:
        std::unique_ptr<Handle> m_handle;
        std::shared_ptr<CurlHandlePool> m_pool;
    };

    // At most `idleLimit` handles wait between requests; more at once are made and dropped as needed.
    static std::shared_ptr<CurlHandlePool> make(std::size_t idleLimit = 4);

    // The most recently returned handle (the one most likely to hold a live connection), or a new one;
    // reset to the shared settings either way. Throws HttpError when no handle can be made.
    Lease acquire();

    std::size_t idleCount() const;

private:
    explicit CurlHandlePool(std::size_t idleLimit);
    void giveBack(std::unique_ptr<Handle> handle);

    std::size_t m_idleLimit;
    // Declared before the handles: they use it until they are gone.
    CurlShare m_share;
    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<Handle>> m_idle;
};

} // namespace platform::http
