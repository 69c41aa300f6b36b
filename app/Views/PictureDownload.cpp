/*
 * Builds a picture GET and runs it through a network access manager, turning the reply into an
 * image or a kind of failure. fetch waits for the reply's end, reads its HTTP status, sorts errors
 * into refused or transport, and only then decodes the body.
 */
#include "app/Views/PictureDownload.hpp"

#include <memory>
#include <qcoro/qcoronetworkreply.h>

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
    if (running) {
        *running = reply.get();
    }
    // A reply that has already finished is read at once, without suspending.
    if (!reply->isFinished()) {
        auto finished = qCoro(reply.get()).waitForFinished(); // named: the g++ 12 trap
        co_await std::move(finished);
    }
    PictureDownload result;
    const auto status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        result.status = status.toInt();
    }
    if (reply->error() != QNetworkReply::NoError) {
        // An unfollowed redirect (3xx) is no refusal of the picture.
        const bool answered = result.status && (*result.status < 300 || *result.status >= 400);
        result.failure = answered ? Failure::refused : Failure::transport;
        co_return result;
    }
    // A body that QImage cannot decode leaves the image null and marks the result undecodable.
    if (!result.image.loadFromData(reply->readAll())) {
        result.failure = Failure::undecodable;
    }
    co_return result;
}
