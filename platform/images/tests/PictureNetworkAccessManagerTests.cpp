/*
 * Tests isLoadablePicture on a table of addresses, and PictureNetworkAccessManager against a local
 * httplib server that records the path and Authorization header of every request it receives.
 * fetch drives the Qt event loop until a reply finishes, and the tests then compare the reply with
 * the recorded requests. Refused schemes must finish with ProtocolUnknownError and reach no
 * server. Error statuses must pass through unchanged. A redirect to another origin must be
 * followed only when the request has no Authorization header.
 */
#include "platform/images/PictureAddress.hpp"
#include "platform/images/PictureNetworkAccessManager.hpp"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkReply>
#include <QTemporaryFile>
#include <atomic>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::images::isLoadablePicture;
using platform::images::PictureNetworkAccessManager;

// Reuses any Qt application that already exists and makes a QCoreApplication only when none does,
// so this works whichever test runs first.
QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "platform_images_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app =
        QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    return *app;
}

// What a request reached the server with.
struct Seen {
    std::string path;
    std::string authorization;
};

// Pictures, error answers and redirects, on 127.0.0.1; "localhost" on the same port is another
// origin.
class PictureServer {
public:
    PictureServer() {
        // Answers with the status written in the path, e.g. /status/404 gets 404 with a short
        // body.
        m_server.Get(R"(/status/(\d+))",
                     [this](const httplib::Request& request, httplib::Response& response) {
                         record(request);
                         response.status = std::stoi(request.matches[1].str());
                         response.set_content("no", "text/plain");
                     });
        m_server.Get("/picture", [this](const httplib::Request& request, httplib::Response& response) {
            record(request);
            response.set_content("picture", "image/png");
        });
        // The target is the same server on the same port but under the host name localhost, which
        // counts as another origin.
        m_server.Get("/to-other-origin",
                     [this](const httplib::Request& request, httplib::Response& response) {
                         record(request);
                         response.set_redirect("http://localhost:" + std::to_string(m_port) + "/picture");
                     });
        // The target keeps the request's scheme, host and port, so it counts as the same origin.
        m_server.Get("/to-same-origin", [this](const httplib::Request& request, httplib::Response& response) {
            record(request);
            response.set_redirect("http://127.0.0.1:" + std::to_string(m_port) + "/picture");
        });
        // The constructor returns only once the server runs, so no early request is refused.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) {
            std::this_thread::yield();
        }
    }
    ~PictureServer() {
        m_server.stop();
        m_thread.join();
    }
    QUrl url(const QString& path) const {
        return QUrl(QString("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }
    // Returns a copy under the mutex, because handlers append on the server's thread.
    std::vector<Seen> seen() const {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }

private:
    void record(const httplib::Request& request) {
        std::lock_guard lock(m_mutex);
        // An absent header is recorded as an empty string, which the unauthorized redirect test
        // checks for.
        m_seen.push_back({request.path, request.get_header_value("Authorization")});
    }

    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<Seen> m_seen;
};

// Waits up to 20 seconds, handling events in slices of at most 20 ms, and hands the reply to the
// caller through unique_ptr.
std::unique_ptr<QNetworkReply> fetch(QNetworkAccessManager& manager, const QUrl& url,
                                     const QByteArray& authorization = {}) {
    QNetworkRequest request(url);
    // An empty argument means no header at all rather than an empty header.
    if (!authorization.isEmpty()) {
        request.setRawHeader("Authorization", authorization);
    }
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    const QDeadlineTimer deadline(20000);
    while (!reply->isFinished() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // A refused reply reports its end on the next turn of the loop; let that pass too.
    QCoreApplication::processEvents();
    return reply;
}

TEST(PictureAddress, OnlyHttpAndHttpsWithAHost) {
    // Each case pairs an address with the expected answer: an uppercase scheme still passes, while
    // a missing host, a relative path, the empty string or any other scheme fails.
    const std::vector<std::pair<const char*, bool>> cases{
        {"https://cdn.example.com/logo.png", true},
        {"http://127.0.0.1:8080/logo.png?x=1", true},
        {"HTTPS://CDN.EXAMPLE.COM/a.png", true},
        {"file:///etc/passwd", false},
        {"qrc:/Taloven/Main.qml", false},
        {"data:image/png;base64,iVBORw0KGgo=", false},
        {"ftp://example.com/logo.png", false},
        {"image://resource/PosterPlaceholder", false},
        {"http:///logo.png", false},
        {"/relative/logo.png", false},
        {"", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(isLoadablePicture(QUrl(QString::fromLatin1(text))), expected) << text;
    }
}

TEST(PictureNetworkAccessManager, AddressesThatAreNoRemotePictureAreNeverRequested) {
    application();
    PictureServer server;
    PictureNetworkAccessManager manager;
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write("secret");
    file.flush();
    // A real local file, a resource, inline data and an ftp address on the test server's host;
    // none of them may produce a request.
    for (const auto& url : {QUrl::fromLocalFile(file.fileName()), QUrl("qrc:/Taloven/Main.qml"),
                            QUrl("data:image/png;base64,iVBORw0KGgo="), QUrl("ftp://127.0.0.1/picture")}) {
        auto reply = fetch(manager, url);
        EXPECT_TRUE(reply->isFinished()) << url.toString().toStdString();
        EXPECT_EQ(reply->error(), QNetworkReply::ProtocolUnknownError) << url.toString().toStdString();
        EXPECT_TRUE(reply->readAll().isEmpty()) << url.toString().toStdString();
    }
    // The server saw nothing, so not even the ftp address on its host left the manager.
    EXPECT_TRUE(server.seen().empty());
}

TEST(PictureNetworkAccessManager, ErrorAnswersKeepTheirStatus) {
    application();
    PictureServer server;
    PictureNetworkAccessManager manager;
    // Each status must come back as an error with its HTTP code intact; the plain fetch afterwards
    // shows the server still answers normally.
    for (const int status : {401, 403, 404, 500}) {
        auto reply = fetch(manager, server.url(QString("/status/%1").arg(status)));
        EXPECT_NE(reply->error(), QNetworkReply::NoError) << status;
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    }
    auto reply = fetch(manager, server.url("/picture"));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(reply->readAll(), "picture");
}

TEST(PictureNetworkAccessManager, AnAuthorizedRequestIsNotRedirectedToAnotherOrigin) {
    application();
    PictureServer server;
    PictureNetworkAccessManager manager;
    // With the header, the same-origin policy stops at the cross-origin redirect, so the reply
    // fails and the server records only the first request, which did carry the header.
    auto reply = fetch(manager, server.url("/to-other-origin"), "Basic c2VjcmV0");
    EXPECT_NE(reply->error(), QNetworkReply::NoError);
    const auto seen = server.seen();
    ASSERT_EQ(seen.size(), 1u) << "the redirect is not followed";
    EXPECT_EQ(seen[0].path, "/to-other-origin");
    EXPECT_EQ(seen[0].authorization, "Basic c2VjcmV0");
}

TEST(PictureNetworkAccessManager, AnAuthorizedRequestFollowsARedirectWithinItsOrigin) {
    application();
    PictureServer server;
    PictureNetworkAccessManager manager;
    // The same-origin redirect is followed, so two requests are recorded and the second asks for
    // /picture.
    auto reply = fetch(manager, server.url("/to-same-origin"), "Basic c2VjcmV0");
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(reply->readAll(), "picture");
    ASSERT_EQ(server.seen().size(), 2u);
    EXPECT_EQ(server.seen()[1].path, "/picture");
}

TEST(PictureNetworkAccessManager, AnUnauthorizedRequestFollowsARedirectToAnotherOrigin) {
    application();
    PictureServer server;
    PictureNetworkAccessManager manager;
    // Without the header, the less-safe policy allows http to http, so the picture arrives from
    // the other origin and the second request has no Authorization.
    auto reply = fetch(manager, server.url("/to-other-origin"));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(reply->readAll(), "picture");
    const auto seen = server.seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].authorization, "");
}

} // namespace
