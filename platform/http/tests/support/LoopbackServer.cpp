#include "platform/http/tests/support/LoopbackServer.hpp"

#include "platform/http/tests/support/TestCertificate.hpp"

#include <arpa/inet.h>
#include <filesystem>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdexcept>
#include <sys/socket.h>

namespace platform::http::testing {

namespace {
// An ASCII comparison that ignores case, used for header names.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Returns -1 for any other address family, which never equals a real port, so such sockets never
// match.
int portOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) {
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    }
    if (address.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    }
    return -1;
}

// cpp-httplib cannot close a connection without answering, so find the server's socket of this
// connection among the process's descriptors and shut it down.
void shutDownConnection(int localPort, int remotePort) {
    // Each entry in /proc/self/fd names one open descriptor of this process; a name that is not a
    // number is skipped.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (const std::exception&) {
            continue;
        }
        sockaddr_storage local{};
        sockaddr_storage peer{};
        socklen_t localSize = sizeof(local);
        socklen_t peerSize = sizeof(peer);
        // Descriptors that are not sockets, and sockets with no peer such as the listener, fail
        // here and are skipped.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 ||
            getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) {
            continue;
        }
        // Client and server share this process, so both ends of the connection are present here.
        // Only the server's end has the server port as its local port and the client's port as its
        // peer; the client's end has the two the other way round and is left alone.
        if (portOf(local) == localPort && portOf(peer) == remotePort) {
            // shutdown ends the connection in both directions but leaves the descriptor open, so
            // cpp-httplib still owns and closes it itself.
            shutdown(fd, SHUT_RDWR);
        }
    }
}

} // namespace

// Returns the first matching field's value, matching the name in any case.
std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    for (const auto& [fieldName, value] : headers) {
        if (sameName(fieldName, name)) {
            return value;
        }
    }
    return std::nullopt;
}

// Counts every field with this name in any case, so repeated fields can be detected.
std::size_t RecordedRequest::headerCount(std::string_view name) const {
    std::size_t count = 0;
    for (const auto& field : headers) {
        count += sameName(field.first, name) ? 1 : 0;
    }
    return count;
}

ScriptedAnswer ScriptedAnswer::json(int status, std::string body) {
    ScriptedAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    return answer;
}

ScriptedAnswer ScriptedAnswer::bytes(int status, std::string body, std::string contentType) {
    ScriptedAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    answer.contentType = std::move(contentType);
    return answer;
}

ScriptedAnswer ScriptedAnswer::dropConnection() {
    ScriptedAnswer answer;
    answer.action = Action::drop;
    return answer;
}

// Keeps the given answer's status, body and headers and changes only its action.
ScriptedAnswer ScriptedAnswer::holdThen(ScriptedAnswer answer) {
    answer.action = Action::hold;
    return answer;
}

LoopbackServer::LoopbackServer()
    : LoopbackServer(Options{}) {}

LoopbackServer::LoopbackServer(Options options) {
    if (options.tls != nullptr) {
        // The certificate and key are loaded from files; if they fail to load, is_valid below
        // reports it.
        m_server = std::make_unique<httplib::SSLServer>(options.tls->certificateFile().c_str(),
                                                        options.tls->keyFile().c_str());
        m_scheme = "https";
    } else {
        m_server = std::make_unique<httplib::Server>();
    }
    if (!m_server->is_valid()) {
        throw std::runtime_error("the loopback server cannot be set up");
    }
    m_fallback = ScriptedAnswer::bytes(599, "no scripted answer", "text/plain");
    // A count of 1 allows a single request per connection, so each connection closes after its
    // answer.
    m_server->set_keep_alive_max_count(options.keepAlive ? 1000 : 1);
    if (options.keepAlive) {
        // Accepted sockets inherit the option: an answer written in two parts is not held back until
        // the client's delayed acknowledgement, which would add 40 ms to every call on a kept connection.
        m_server->set_socket_options([](socket_t socket) {
            const int yes = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
            setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
        });
    }
    // POST, PUT and PATCH bodies are read through the content reader, so multipart parts are
    // collected as they stream. For a multipart request the plain body stays empty.
    const auto withBody = [this](const httplib::Request& request, httplib::Response& response,
                                 const httplib::ContentReader& reader) {
        std::string body;
        std::vector<ReceivedPart> parts;
        if (request.is_multipart_form_data()) {
            reader(
                [&](const httplib::MultipartFormData& header) {
                    ReceivedPart part;
                    part.name = header.name;
                    if (!header.filename.empty()) {
                        part.fileName = header.filename;
                    }
                    if (!header.content_type.empty()) {
                        part.contentType = header.content_type;
                    }
                    parts.push_back(std::move(part));
                    return true;
                },
                [&](const char* data, size_t size) {
                    // Content goes to the most recent part, which relies on the reader calling the
                    // header callback before that part's data.
                    parts.back().content.append(data, size);
                    return true;
                });
        } else {
            reader([&](const char* data, size_t size) {
                body.append(data, size);
                return true;
            });
        }
        handle(request, response, std::move(body), std::move(parts));
    };
    const auto withoutBody = [this](const httplib::Request& request, httplib::Response& response) {
        // Methods routed here without a content reader pass the body that cpp-httplib has already
        // read.
        handle(request, response, request.body, {});
    };
    // The pattern ".*" matches every path, so no request falls through to cpp-httplib's own
    // not-found answer.
    m_server->Get(".*", withoutBody);
    m_server->Delete(".*", withoutBody);
    m_server->Options(".*", withoutBody);
    m_server->Post(".*", withBody);
    m_server->Put(".*", withBody);
    m_server->Patch(".*", withBody);

    // Binding to any port lets the system choose a free one and returns it; a value of 0 or below
    // means the bind failed.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0) {
        throw std::runtime_error("the loopback server cannot bind a port");
    }
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // cpp-httplib has no readiness signal; it is running once its loop has started.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Spins with yield for up to 10 seconds, so the constructor returns only once requests can be
    // served.
    while (!m_server->is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("the loopback server did not start");
        }
        std::this_thread::yield();
    }
}

LoopbackServer::~LoopbackServer() {
    // Released first, so a handler blocked on a held answer can return; otherwise the server
    // thread could not finish and the join would wait forever.
    release();
    m_server->stop();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

std::string LoopbackServer::baseUrl() const {
    return m_scheme + "://127.0.0.1:" + std::to_string(m_port);
}

void LoopbackServer::route(std::string path, Handler handler) {
    std::lock_guard lock(m_mutex);
    // A second route for the same path replaces the first.
    m_routes.insert_or_assign(std::move(path), std::move(handler));
}

void LoopbackServer::enqueue(ScriptedAnswer answer) {
    std::lock_guard lock(m_mutex);
    m_script.push_back(std::move(answer));
}

void LoopbackServer::setFallback(ScriptedAnswer answer) {
    std::lock_guard lock(m_mutex);
    m_fallback = std::move(answer);
}

std::vector<RecordedRequest> LoopbackServer::requests() const {
    std::lock_guard lock(m_mutex);
    // Returns a copy taken under the lock, so the caller can read it while requests keep arriving.
    return m_requests;
}

std::size_t LoopbackServer::requestCount() const {
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

bool LoopbackServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    // The predicate is checked again on every wake-up; handle notifies after each request it
    // records.
    return m_changed.wait_for(lock, timeout, [&] { return m_requests.size() >= count; });
}

void LoopbackServer::release() {
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
    }
    m_changed.notify_all();
}

// Called only from handle with m_mutex held. The script is used first in, first out, and the
// fallback is returned as a copy, so it is never used up.
ScriptedAnswer LoopbackServer::nextAnswer() {
    if (m_script.empty()) {
        return m_fallback;
    }
    ScriptedAnswer answer = std::move(m_script.front());
    m_script.pop_front();
    return answer;
}

void LoopbackServer::handle(const httplib::Request& request, httplib::Response& response, std::string body,
                            std::vector<ReceivedPart> parts) {
    RecordedRequest recorded;
    recorded.method = request.method;
    recorded.remotePort = request.remote_port;
    recorded.target = request.target;
    // The path is everything before the first '?'. For example, "/a?b=1" gives path "/a" and query
    // "b=1"; "/a" gives the whole target as the path and an empty query.
    const auto question = request.target.find('?');
    recorded.path = request.target.substr(0, question);
    recorded.query = question == std::string::npos ? std::string() : request.target.substr(question + 1);
    for (const auto& [name, value] : request.headers) {
        recorded.headers.emplace_back(name, value);
    }
    recorded.body = std::move(body);
    recorded.parts = std::move(parts);

    Handler routed;
    ScriptedAnswer answer;
    {
        std::unique_lock lock(m_mutex);
        // A routed path does not take an answer from the script, so enqueued answers stay for
        // other paths.
        if (const auto route = m_routes.find(recorded.path); route != m_routes.end()) {
            routed = route->second;
        } else {
            answer = nextAnswer();
        }
        // The request is recorded before any hold, so waitForRequests sees a held request while it
        // is still waiting.
        m_requests.push_back(std::move(recorded));
        m_changed.notify_all();
        if (answer.action == ScriptedAnswer::Action::hold) {
            // wait releases the mutex while blocked. m_released is never reset, so after release
            // every later hold passes through at once.
            m_changed.wait(lock, [&] { return m_released; });
        }
    }
    // The routed handler runs outside the lock, so it may block, or call back into the server,
    // without stalling other requests.
    if (routed) {
        routed(request, response);
        return;
    }
    if (answer.action == ScriptedAnswer::Action::drop) {
        // No response is filled in; the server's end of the connection is shut down, so the client
        // sees the connection close with no answer.
        shutDownConnection(request.local_port, request.remote_port);
        return;
    }
    response.status = answer.status;
    for (const auto& [name, value] : answer.headers) {
        response.set_header(name, value);
    }
    // set_content sets both the body and its Content-Type.
    response.set_content(answer.body, answer.contentType);
}

} // namespace platform::http::testing
