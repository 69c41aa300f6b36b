#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace platform::http::testing {

class TestCertificate;

// One part of a multipart/form-data body as it arrived.
struct ReceivedPart {
    std::string name;                       // from Content-Disposition
    std::optional<std::string> fileName;    // from Content-Disposition, when it has one
    std::optional<std::string> contentType; // when the part has one
    std::string content;
};

// A request as the server received it.
struct RecordedRequest {
    std::string method;
    std::string target;                                       // path and query exactly as on the request line
    std::string path;                                         // the target without its query, not decoded
    std::string query;                                        // the raw query text, without "?"
    std::vector<std::pair<std::string, std::string>> headers; // sorted by name
    std::string body;                                         // empty for multipart bodies
    std::vector<ReceivedPart> parts;                          // a multipart body's parts, in order
    int remotePort = 0;                                       // the client's side of its connection

    std::optional<std::string> header(std::string_view name) const;
    std::size_t headerCount(std::string_view name) const;
};

// What the server does with the next request.
struct ScriptedAnswer {
    enum class Action {
        answer, // send status, headers and body
        drop,   // read the request, then close the connection without sending a byte
        hold,   // wait until release() (or the server stops), then answer
    };

    Action action = Action::answer;
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;

    static ScriptedAnswer json(int status, std::string body);
    static ScriptedAnswer bytes(int status, std::string body,
                                std::string contentType = "application/octet-stream");
    static ScriptedAnswer dropConnection();
    static ScriptedAnswer holdThen(ScriptedAnswer answer);
};

// An HTTP/1.1 server on 127.0.0.1 at a free port, answering every method and path from a script,
// in order, or from a handler routed to the path, and recording every request. Connections are closed
// after each answer, so stopping never waits for an idle client, unless the options keep them open.
// Thread-safe.
class LoopbackServer {
public:
    struct Options {
        // Connections stay open for further requests (the client side must close first, or stopping
        // waits for the server's keep-alive time-out).
        bool keepAlive = false;
        // Speaks HTTPS with this certificate (which must outlive the server) instead of plain HTTP.
        const TestCertificate* tls = nullptr;
    };

    LoopbackServer();
    explicit LoopbackServer(Options options);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const noexcept { return m_port; }
    // "http://127.0.0.1:<port>", or "https://..." over TLS
    std::string baseUrl() const;
    std::string url(std::string_view pathAndQuery) const { return baseUrl() + std::string(pathAndQuery); }

    // Answers the requests for this path (the target without its query) with the test's own handler
    // instead of the script: for answers no script gives, such as a body cut midway or an endless stream.
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    void route(std::string path, Handler handler);

    void enqueue(ScriptedAnswer answer);
    // The answer once the script is used up (by default 599 with the body "no scripted answer").
    void setFallback(ScriptedAnswer answer);

    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const;
    // Waits until `count` requests have arrived; false on time-out.
    bool waitForRequests(std::size_t count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Lets held answers go.
    void release();

private:
    void handle(const httplib::Request& request, httplib::Response& response, std::string body,
                std::vector<ReceivedPart> parts);
    ScriptedAnswer nextAnswer();

    std::unique_ptr<httplib::Server> m_server;
    std::string m_scheme = "http";
    std::thread m_thread;
    int m_port = 0;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::map<std::string, Handler, std::less<>> m_routes;
    std::deque<ScriptedAnswer> m_script;
    ScriptedAnswer m_fallback;
    std::vector<RecordedRequest> m_requests;
    bool m_released = false;
};

} // namespace platform::http::testing
