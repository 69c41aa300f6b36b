#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform::http::testing {

// A server on 127.0.0.1 at a free port that accepts every connection and never sends a byte: the
// peer of a call that hangs. Connections stay open until the server is destroyed.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;
    std::string url(std::string_view pathAndQuery) const { return baseUrl() + std::string(pathAndQuery); }

    std::size_t connectionCount() const noexcept { return m_accepted.load(); }

private:
    void acceptLoop();

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<std::size_t> m_accepted{0};
    std::vector<int> m_connections; // touched by the accepting thread only, until it is joined
    std::thread m_thread;
};

} // namespace platform::http::testing
