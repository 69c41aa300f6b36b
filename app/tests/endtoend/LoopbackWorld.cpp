/*
 * Scripts an HTTP server for the tests and keeps the requests it received. Each path is routed to
 * a fixed body or to a responder that reads the query string, and a path with no route gets a 404
 * JSON error. The other serve helpers wrap `serve` with a content type and a body: a playlist,
 * JSON, a generated picture, a test-pattern stream, or the support tracker's three endpoints.
 * Routes must be set before the app asks for them. `requestsTo` and `waitForRequestsTo` then let a
 * test check what the app sent.
 */
#include "LoopbackWorld.hpp"

#include "WindowDriver.hpp"
#include "app/tests/support/BuildPaths.hpp"

#include <QBuffer>
#include <QImage>
#include <fstream>
#include <httplib.h>
#include <sstream>
#include <stdexcept>

namespace endtoend {

using platform::http::testing::ScriptedAnswer;

namespace {

// Throws rather than returning an empty body, so a missing media file stops the test at setup
// instead of serving nothing.
std::string fileContent(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Encodes a 32×32 image of one colour as PNG bytes, so each picture is told apart by its colour.
std::string png(unsigned rgb) {
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(rgb));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

} // namespace

LoopbackWorld::LoopbackWorld() {
    // Any request to an unrouted path gets this 404 error.
    m_server.setFallback(ScriptedAnswer::json(404, R"({"error":"nothing here"})"));
}

void LoopbackWorld::serve(std::string path, std::string body, std::string contentType, int status) {
    m_server.route(std::move(path), [body = std::move(body), contentType = std::move(contentType),
                                     status](const httplib::Request&, httplib::Response& response) {
        // cpp-httplib answers range requests on a whole body by itself, with 206, only while the
        // handler leaves the status unset: a part sent as 200 tells a player it cannot seek.
        if (status != 200) {
            response.status = status;
        }
        response.set_content(body, contentType.c_str());
    });
}

void LoopbackWorld::serveBy(std::string path, Responder responder) {
    m_server.route(std::move(path), [responder = std::move(responder)](const httplib::Request& request,
                                                                       httplib::Response& response) {
        // The query is what follows the first '?' in the target: "/guide?day=2" gives "day=2". A
        // target without '?' gives an empty view.
        const auto mark = request.target.find('?');
        const auto query = mark == std::string::npos ? std::string_view()
                                                     : std::string_view(request.target).substr(mark + 1);
        // The responder's status is always written, unlike `serve`, so no automatic 206 range
        // answer applies here.
        const auto answer = responder(query);
        response.status = answer.status;
        response.set_content(answer.body, answer.contentType.c_str());
    });
}

void LoopbackWorld::servePlaylist(std::string path, std::string m3u) {
    serve(std::move(path), std::move(m3u), "audio/x-mpegurl");
}

void LoopbackWorld::serveJson(std::string path, std::string json, int status) {
    serve(std::move(path), std::move(json), "application/json", status);
}

void LoopbackWorld::servePicture(std::string path, unsigned rgb) {
    serve(std::move(path), png(rgb), "image/png");
}

void LoopbackWorld::serveStream(std::string path) {
    serve(std::move(path), fileContent(testsupport::testPatternMedia().toStdString()), "video/x-matroska");
}

void LoopbackWorld::serveTracker(std::string issueId) {
    // The issue id is used both in the request's answer and in the attachment path. For "10010",
    // the attachment path is trackerRoot followed by
    // "/rest/servicedeskapi/request/10010/attachment".
    serveJson(trackerRequestPath(), R"({"issueId":")" + issueId + R"(","issueKey":"HELP-12"})", 201);
    serveJson(trackerUploadPath(),
              R"({"temporaryAttachments":[{"temporaryAttachmentId":"t1","fileName":"Logs.zip"},)"
              R"({"temporaryAttachmentId":"t2","fileName":"DeviceInfo.txt"}]})",
              201);
    serveJson(trackerAttachmentPath(issueId), R"({"comment":{"id":"1"}})");
}

std::vector<LoopbackWorld::RecordedRequest> LoopbackWorld::requestsTo(std::string_view path) const {
    std::vector<RecordedRequest> matching;
    for (auto& request : m_server.requests()) {
        // Only exact matches of the whole path are kept, in the order the server recorded them.
        if (request.path == path) {
            matching.push_back(std::move(request));
        }
    }
    return matching;
}

bool LoopbackWorld::waitForRequestsTo(std::string_view path, std::size_t count,
                                      std::chrono::milliseconds timeout) const {
    // The app's event loop keeps running: requests start from it.
    return WindowDriver::waitUntil([&] { return requestsTo(path).size() >= count; },
                                   static_cast<int>(timeout.count()));
}

std::string LoopbackWorld::trackerRequestPath() {
    return std::string(trackerRoot) + "/rest/servicedeskapi/request";
}

std::string LoopbackWorld::trackerUploadPath() {
    return std::string(trackerRoot) + "/rest/servicedeskapi/servicedesk/1/attachTemporaryFile";
}

std::string LoopbackWorld::trackerAttachmentPath(std::string_view issueId) {
    return trackerRequestPath() + "/" + std::string(issueId) + "/attachment";
}

} // namespace endtoend
