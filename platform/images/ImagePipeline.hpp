#pragma once

#include <QQmlNetworkAccessManagerFactory>
#include <QString>

namespace platform::images {

// The image pipeline of the app's QML: every network manager that the engine makes (Image
// elements load through them) keeps downloaded image data in one named on-disk cache below the
// app's caches folder. No size is set, so the disk cache's own default limit applies. The managers
// load only http and https pictures and keep an "Authorization" header within its origin
// (PictureNetworkAccessManager).
// create() runs on the engine's loader threads; the factory keeps no mutable state.
class ImagePipeline final : public QQmlNetworkAccessManagerFactory {
public:
    static constexpr const char* cacheName = "image-data";

    explicit ImagePipeline(const QString& cachesFolder);

    QNetworkAccessManager* create(QObject* parent) override;
    const QString& cacheDirectory() const noexcept { return m_cacheDirectory; }

private:
    QString m_cacheDirectory;
};

} // namespace platform::images
