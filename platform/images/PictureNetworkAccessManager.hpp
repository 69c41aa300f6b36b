#pragma once

#include <QNetworkAccessManager>

namespace platform::images {

// The network manager of the image pipeline. It refuses every address that is no loadable picture
// (see isLoadablePicture) without touching the network, and a request that carries an
// "Authorization" header follows redirects only within its own origin, so the header never reaches
// another host. Other requests follow redirects only to an address no less safe.
class PictureNetworkAccessManager final : public QNetworkAccessManager {
    Q_OBJECT
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;
};

} // namespace platform::images
