#pragma once

#include "platform/http/tests/support/LoopbackServer.hpp"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace endtoend {

// Everything the app reaches over the network, on one loopback HTTP server: playlist files,
// pictures, streams (the committed media fixture), the backend's answers and the issue tracker.
// Each is served at a path; a path nothing serves answers 404. Every request is recorded.
// Thread-safe (the server answers on its own threads).
class LoopbackWorld {
public:
    using RecordedRequest = platform::http::testing::RecordedRequest;

    LoopbackWorld();
    LoopbackWorld(const LoopbackWorld&) = delete;
    LoopbackWorld& operator=(const LoopbackWorld&) = delete;

    // "http://127.0.0.1:<port>"; the backend's base address too.
    std::string baseUrl() const { return m_server.baseUrl(); }
    std::string url(std::string_view pathAndQuery) const { return m_server.url(pathAndQuery); }
    // The issue tracker's base address (a folder of the same server).
    std::string trackerUrl() const { return url(trackerRoot); }

    // The same answer for every request to the path (the target without its query).
    void serve(std::string path, std::string body, std::string contentType = "application/octet-stream",
               int status = 200);
    void servePlaylist(std::string path, std::string m3u);
    void serveJson(std::string path, std::string json, int status = 200);
    // A small PNG picture of one colour.
    void servePicture(std::string path, unsigned rgb = 0x3366cc);
    // The media fixture (a few seconds of a test pattern with sound and subtitles).
    void serveStream(std::string path);

    // An answer made for each request to the path from its raw query text (without "?"): for paths
    // whose answer depends on what is asked (a share by its code, a film by its name). Bodies are
    // in requestsTo().
    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
    };
    using Responder = std::function<Answer(std::string_view query)>;
    void serveBy(std::string path, Responder responder);

    // A backend answer at the backend's path ("/api/movie", "/api/programme/channels" ...).
    void answerBackend(std::string apiPath, std::string json, int status = 200) {
        serveJson(std::move(apiPath), std::move(json), status);
    }
    // The tracker's service desk: the request is created under this id (its key "HELP-12"), the
    // attachments are uploaded and attached to it.
    void serveTracker(std::string issueId = "10010");

    std::vector<RecordedRequest> requests() const { return m_server.requests(); }
    // The requests to this path (the target without its query), in order.
    std::vector<RecordedRequest> requestsTo(std::string_view path) const;
    // Waits until `count` requests to the path have arrived, running the event loop; false on time-out.
    bool waitForRequestsTo(std::string_view path, std::size_t count = 1,
                           std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

    // The paths of the tracker's three calls.
    static constexpr const char* trackerRoot = "/tracker";
    static std::string trackerRequestPath();
    static std::string trackerUploadPath();
    static std::string trackerAttachmentPath(std::string_view issueId);

    platform::http::testing::LoopbackServer& server() { return m_server; }

private:
    platform::http::testing::LoopbackServer m_server;
};

} // namespace endtoend
