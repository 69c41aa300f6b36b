#pragma once

#include "app/Views/Pictures/PictureModel.hpp"

#include <QString>
#include <qcoro/qcorotask.h>

// A picture named by data (a portrait, a backdrop, a gallery page), downloaded through the image
// pipeline: only http and https addresses are requested, the backend's origin alone gets its
// authorisation. A text that is no address counts as none; a failed download is neither reported
// nor logged. A new source replaces the picture; the latest wins. Main thread only.
class RemotePictureModel : public PictureModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
public:
    explicit RemotePictureModel(QObject* parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString& source);

    void classBegin() override;
    void componentComplete() override;

    QCoro::Task<> loadTask();

signals:
    void sourceChanged();

private:
    QString m_source;
    bool m_complete = true;
};
