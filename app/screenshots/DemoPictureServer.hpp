#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

// The tour's loopback backend and picture host on 127.0.0.1: pictures under /pictures/<name>.png
// (names beginning with "missing" answer 404), the channel-picture endpoint (needs the demo
// credential) and the film and series poster look-ups, which answer /pictures/poster-<name>.png
// (an empty address for names beginning with "Unknown"). The pictures are drawn on the main thread
// when the server is made; serving only reads them.
class DemoPictureServer {
public:
    static constexpr const char* credential = "ZGVtbzpkZW1v";

    DemoPictureServer();
    ~DemoPictureServer();
    DemoPictureServer(const DemoPictureServer&) = delete;
    DemoPictureServer& operator=(const DemoPictureServer&) = delete;

    QString baseUrl() const;
    QString pictureUrl(const QString& name) const;

private:
    void addDetailAnswers();
    void addPicture(const QString& name, const QString& label, const char* colour, bool poster);

    std::map<std::string, QByteArray> m_pictures;
    std::unique_ptr<httplib::Server> m_server;
    int m_port = 0;
    std::thread m_thread;
};
