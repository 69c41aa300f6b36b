/*
 * Builds a reply that is finished and in error from the moment it exists, and announces this
 * through queued signals.
 */
#include "platform/images/RefusedReply.hpp"

#include <QMetaObject>

namespace platform::images {

RefusedReply::RefusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request,
                           QObject* parent)
    : QNetworkReply(parent) {
    setRequest(request);
    setUrl(request.url());
    setOperation(operation);
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    setError(QNetworkReply::ProtocolUnknownError, QStringLiteral("picture address refused"));
    setFinished(true);
    // Callers connect after the reply is made.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // As a queued call, this runs on a later pass of the event loop, after the caller has
            // connected to errorOccurred and finished; signals emitted inside the constructor
            // would reach no one.
            emit errorOccurred(QNetworkReply::ProtocolUnknownError);
            emit finished();
        },
        Qt::QueuedConnection);
}

} // namespace platform::images
