/*
 * Every request is filtered before Qt's network stack sees it. An address that fails
 * isLoadablePicture gets a RefusedReply and nothing is sent. Any other request goes on with a
 * redirect policy chosen by whether it carries an Authorization header.
 */
#include "platform/images/PictureNetworkAccessManager.hpp"

#include "platform/images/PictureAddress.hpp"
#include "platform/images/RefusedReply.hpp"

namespace platform::images {

QNetworkReply* PictureNetworkAccessManager::createRequest(Operation operation, const QNetworkRequest& request,
                                                          QIODevice* outgoingData) {
    if (!isLoadablePicture(request.url())) {
        return new RefusedReply(operation, request, this); // owned by the caller, parented here
    }
    // The request arrives as const, so a copy is made; any redirect policy the caller set on it is
    // overwritten.
    QNetworkRequest checked(request);
    checked.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         request.hasRawHeader("Authorization") ? QNetworkRequest::SameOriginRedirectPolicy
                                                               : QNetworkRequest::NoLessSafeRedirectPolicy);
    return QNetworkAccessManager::createRequest(operation, checked, outgoingData);
}

} // namespace platform::images
