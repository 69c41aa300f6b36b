#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

// Which picture requests carry the backend's HTTP Basic authorisation: only those whose address,
// without its path and query, is the backend's base address character for character. So the
// backend's host with another path or query is authorised, while another scheme, host or explicit
// port, user information or a fragment make the address foreign. Nothing is authorised without a
// credential.
struct PictureAuthorization {
    QString baseUrl;
    QString credential;

    // The "Authorization" header's value for the address, or none.
    std::optional<QByteArray> headerFor(const QUrl& url) const;
};
