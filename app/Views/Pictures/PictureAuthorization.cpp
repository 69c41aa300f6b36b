/*
 * Gives the Basic authorisation value only to addresses on the backend's base address, and only
 * when a credential is set.
 */
#include "app/Views/Pictures/PictureAuthorization.hpp"

std::optional<QByteArray> PictureAuthorization::headerFor(const QUrl& url) const {
    if (credential.isEmpty() || baseUrl.isEmpty() || !url.isValid()) {
        return std::nullopt;
    }
    if (url.adjusted(QUrl::RemoveQuery | QUrl::RemovePath).toString() != baseUrl) {
        return std::nullopt;
    }
    return QByteArray("Basic ") + credential.toUtf8();
}
