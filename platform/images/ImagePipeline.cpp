#include "platform/images/ImagePipeline.hpp"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>

namespace platform::images {

ImagePipeline::ImagePipeline(const QString& cachesFolder)
    : m_cacheDirectory(QDir(cachesFolder).filePath(QString::fromLatin1(cacheName))) {}

QNetworkAccessManager* ImagePipeline::create(QObject* parent) {
    auto* manager = new QNetworkAccessManager(parent); // owned by the engine through parent
    auto* cache = new QNetworkDiskCache(manager);
    cache->setCacheDirectory(m_cacheDirectory);
    manager->setCache(cache);
    return manager;
}

} // namespace platform::images
