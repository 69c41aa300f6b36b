/*
 * Opens a loopback listener on a port the kernel picks, then a background thread polls it and
 * accepts connections without ever reading from or writing to them. The constructor finishes
 * binding and learns the port before the thread starts. The destructor sets the stop flag and
 * joins the thread, and only then closes the accepted sockets and the listener.
 */
#include "platform/http/tests/support/SilentServer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::http::testing {

SilentServer::SilentServer() {
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    if (m_listener < 0) {
        throw std::runtime_error("cannot open a socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed address has port 0, so bind chooses a free port; the same size serves
    // getsockname, which reads that chosen port back into address.
    socklen_t size = sizeof(address);
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(m_listener, 16) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        // The listener is closed here because the destructor never runs when the constructor
        // throws.
        close(m_listener);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { acceptLoop(); });
}

SilentServer::~SilentServer() {
    m_stopping = true;
    m_thread.join();
    for (const int connection : m_connections) {
        close(connection);
    }
    close(m_listener);
}

std::string SilentServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void SilentServer::acceptLoop() {
    while (!m_stopping) {
        pollfd waiting{m_listener, POLLIN, 0};
        // The 20 ms poll timeout bounds how long the destructor's join waits once m_stopping is
        // set; on a timeout or an error the loop just rechecks the flag.
        if (poll(&waiting, 1, 20) <= 0) {
            continue;
        }
        const int connection = accept(m_listener, nullptr, nullptr);
        if (connection >= 0) {
            m_connections.push_back(connection);
            ++m_accepted;
        }
    }
}

} // namespace platform::http::testing
