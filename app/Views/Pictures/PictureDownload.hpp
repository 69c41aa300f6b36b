#pragma once

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

// The outcome of one picture download through the image pipeline.
struct PictureDownload {
    enum class Failure {
        none,
        refused,     // the server answered with a status outside 200-299
        transport,   // no answer: network, time-out, cancellation, an address the pipeline refuses
        undecodable, // answered, but no picture
    };

    QImage image;
    Failure failure = Failure::none;
    std::optional<int> status;

    // GET of the address with the optional "Authorization" value, a 60-second time-out and the
    // default cache policy, through `manager` (the engine's: the pipeline with its disk cache).
    // `running` is pointed at the reply while it runs, so that its owner can abort it.
    static QNetworkRequest request(const QUrl& url, const std::optional<QByteArray>& authorization);
    static QCoro::Task<PictureDownload> fetch(QNetworkAccessManager& manager, QNetworkRequest request,
                                              QPointer<QNetworkReply>* running = nullptr);
};
