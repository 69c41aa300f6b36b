#pragma once

#include "app/Views/Pictures/PictureAuthorization.hpp"
#include "app/Views/Pictures/PictureDownload.hpp"
#include "app/Views/Screen/LoadGuard.hpp"
#include "app/Views/Screen/ScreenModel.hpp"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

// What ChannelImage and RemotePicture share: the picture downloaded through the image pipeline,
// with the backend's authorisation for the backend's origin alone, and the lazy-image state the
// content follows: `hasImage` (the picture), `failed` and `isLoading`. The download under way
// stops when the model goes. Main thread only.
class PictureModel : public ScreenModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QImage image READ image NOTIFY stateChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
public:
    explicit PictureModel(QObject* parent = nullptr);
    ~PictureModel() override;

    QImage image() const { return m_image; }
    bool hasImage() const { return !m_image.isNull(); }
    bool failed() const { return m_failed; }
    bool isLoading() const { return m_isLoading; }

    // From the engine's environment when made in QML.
    void setAuthorization(PictureAuthorization authorization) { m_authorization = std::move(authorization); }
    void setNetworkManager(QNetworkAccessManager* manager) { m_manager = manager; }

    void classBegin() override;

signals:
    void stateChanged();

protected:
    QNetworkAccessManager* networkManager() const { return m_manager; }
    // The GET of `url`, with the authorisation when it goes to the backend.
    QNetworkRequest pictureRequest(const QUrl& url) const;
    // Shows loading, downloads through the network manager (which must be set) and shows the
    // outcome while `guard` is current. The failure, or none once the guard went stale.
    QCoro::Task<std::optional<PictureDownload::Failure>> download(QNetworkRequest request, LoadGuard guard);
    // Stops the download under way; its load ends there and then.
    void abortDownload();
    // No picture, not loading; `failed` as given. Signals the change.
    void showNoPicture(bool failed);
    // The same without the signal, for a caller that signals the state it reaches next.
    void clearPicture();

private:
    PictureAuthorization m_authorization;
    QPointer<QNetworkAccessManager> m_manager;
    QPointer<QNetworkReply> m_reply;
    QImage m_image;
    bool m_failed = false;
    bool m_isLoading = false;
};
