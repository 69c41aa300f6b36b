/*
 * Each create call makes a new picture manager owned by the given parent and points a disk cache
 * at the one directory computed in the constructor.
 */
#include "platform/images/ImagePipeline.hpp"

#include "platform/images/PictureNetworkAccessManager.hpp"

#include <QDir>
#include <QNetworkDiskCache>

namespace platform::images {

ImagePipeline::ImagePipeline(const QString& cachesFolder)
    : m_cacheDirectory(QDir(cachesFolder).filePath(QString::fromLatin1(cacheName))) {}

QNetworkAccessManager* ImagePipeline::create(QObject* parent) {
    auto* manager = new PictureNetworkAccessManager(parent); // owned by the engine through parent
    // The cache is a child of the manager, so it goes with it.
    auto* cache = new QNetworkDiskCache(manager);
    cache->setCacheDirectory(m_cacheDirectory);
    manager->setCache(cache);
    return manager;
}

} // namespace platform::images
