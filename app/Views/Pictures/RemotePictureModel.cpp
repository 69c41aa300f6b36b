/*
 * Keeps the model's picture in step with its source text. A source change starts a new load only
 * once the component is complete, so a component built from QML loads once with its final
 * properties.
 */
#include "app/Views/Pictures/RemotePictureModel.hpp"

#include "app/Views/Pictures/ChannelImageFetcher.hpp"

RemotePictureModel::RemotePictureModel(QObject* parent)
    : PictureModel(parent) {}

void RemotePictureModel::setSource(const QString& source) {
    if (source == m_source) {
        return;
    }
    m_source = source;
    emit sourceChanged();
    if (m_complete) {
        loadTask();
    }
}

void RemotePictureModel::classBegin() {
    PictureModel::classBegin();
    // m_complete starts true, so a model made in C++ loads on each setSource; QML creation turns
    // it off until componentComplete.
    m_complete = false;
}

void RemotePictureModel::componentComplete() {
    m_complete = true;
    loadTask();
}

QCoro::Task<> RemotePictureModel::loadTask() {
    const auto guard = beginLoad();
    abortDownload(); // the picture of an earlier source is not wanted any more
    clearPicture();
    const auto address = pictureAddress(m_source);
    // With no usable address or no network manager, the picture stays cleared and only
    // stateChanged tells the view.
    if (!address || !networkManager()) {
        emit stateChanged();
        co_return;
    }
    auto fetch = download(pictureRequest(*address), guard);
    co_await std::move(fetch);
}
