#include "app/Views/Pictures/PictureDownload.hpp"

#include <QMetaObject>
#include <coroutine>
#include <memory>

namespace {

// The end of a reply: its finished signal, an abort by its owner, or its destruction with its manager
// (the engine's, which goes with its window). It resumes the download at once, inside that signal,
// never through the event loop, which may not run again: the coroutine ends with whoever ended it.
class ReplyEnd {
public:
    explicit ReplyEnd(QNetworkReply* reply)
        : m_reply(reply) {}

    bool await_ready() const noexcept { return !m_reply || m_reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> download) {
        const auto resume = [this, download] {
            QObject::disconnect(m_finished);
            QObject::disconnect(m_destroyed);
            download.resume();
        };
        m_finished = QObject::connect(m_reply, &QNetworkReply::finished, resume);
        m_destroyed = QObject::connect(m_reply, &QObject::destroyed, resume);
    }
    void await_resume() const noexcept {}

private:
    QPointer<QNetworkReply> m_reply;
    QMetaObject::Connection m_finished;
    QMetaObject::Connection m_destroyed;
};

} // namespace

QNetworkRequest PictureDownload::request(const QUrl& url, const std::optional<QByteArray>& authorization) {
    QNetworkRequest request(url);
    request.setTransferTimeout(60000);
    if (authorization) {
        request.setRawHeader("Authorization", *authorization);
    }
    return request;
}

QCoro::Task<PictureDownload> PictureDownload::fetch(QNetworkAccessManager& manager, QNetworkRequest request,
                                                    QPointer<QNetworkReply>* running) {
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        manager.get(request), [](QNetworkReply* r) { r->deleteLater(); });
    const QPointer<QNetworkReply> alive = reply.get();
    if (running) {
        *running = reply.get();
    }
    ReplyEnd ended(reply.get()); // named: the g++ 12 trap
    co_await ended;
    PictureDownload result;
    if (!alive) {
        reply.release(); // its manager deleted it
        result.failure = Failure::transport;
        co_return result;
    }
    const auto status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        result.status = status.toInt();
    }
    if (reply->error() != QNetworkReply::NoError) {
        // Only a status outside 200-299 refuses the picture. A 2xx whose body is cut or times out is a
        // failed transfer, and so is an unfollowed redirect (3xx).
        const bool refused = result.status && (*result.status < 200 || *result.status >= 400);
        result.failure = refused ? Failure::refused : Failure::transport;
        co_return result;
    }
    if (!result.image.loadFromData(reply->readAll())) {
        result.failure = Failure::undecodable;
    }
    co_return result;
}
