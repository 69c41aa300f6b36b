#pragma once

#include "app/Views/PictureAuthorization.hpp"
#include "app/Views/ScreenModel.hpp"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

// A picture named by data (a portrait, a backdrop, a gallery page), downloaded through the image
// pipeline: only http and https addresses are requested, the backend's origin alone gets its
// authorisation. A text that is no address counts as none; a failed download is neither reported
// nor logged. A new source replaces the picture; the latest wins. Main thread only.
class RemotePictureModel : public ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QImage image READ image NOTIFY stateChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
public:
    explicit RemotePictureModel(QObject* parent = nullptr);
    ~RemotePictureModel() override;

    QString source() const { return m_source; }
    void setSource(const QString& source);

    QImage image() const { return m_image; }
    bool hasImage() const { return !m_image.isNull(); }
    bool failed() const { return m_failed; }
    bool isLoading() const { return m_isLoading; }

    void setAuthorization(PictureAuthorization authorization) { m_authorization = std::move(authorization); }
    void setNetworkManager(QNetworkAccessManager* manager) { m_manager = manager; }

    void classBegin() override;
    void componentComplete() override;

    QCoro::Task<> loadTask();

signals:
    void sourceChanged();
    void stateChanged();

private:
    QString m_source;
    PictureAuthorization m_authorization;
    QPointer<QNetworkAccessManager> m_manager;
    QPointer<QNetworkReply> m_reply;
    QImage m_image;
    bool m_failed = false;
    bool m_isLoading = false;
    bool m_complete = true;
};
