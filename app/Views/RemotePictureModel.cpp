/*
 * Downloads the picture named by a QML source text and exposes the image, loading and failure
 * state. Under QML, classBegin holds loading back and takes the engine's network manager and the
 * authorisation for the backend's base address; componentComplete starts the first load. Each
 * loadTask begins a new load and aborts the previous reply. It writes state after its download
 * only while its guard is still current.
 */
#include "app/Views/RemotePictureModel.hpp"

#include "app/Environment/AppEnvironment.hpp"
#include "app/Views/ChannelImageFetcher.hpp"
#include "app/Views/PictureDownload.hpp"

#include <QQmlEngine>

RemotePictureModel::RemotePictureModel(QObject* parent)
    : ScreenModel(parent) {}

RemotePictureModel::~RemotePictureModel() {
    // The abort ends the load there and then: stale, it writes nothing more.
    beginLoad();
    if (m_reply) {
        m_reply->abort();
    }
}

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
    ScreenModel::classBegin();
    // m_complete starts true, so a model made in C++ loads on every setSource; under QML it waits
    // for componentComplete.
    m_complete = false;
    auto* engine = qmlEngine(this);
    if (!engine) {
        return;
    }
    // A manager given earlier through setNetworkManager is kept.
    if (!m_manager) {
        m_manager = engine->networkAccessManager();
    }
    if (auto* environment = AppEnvironment::of(engine)) {
        const auto mapping = environment->serviceEnvironmentMapping();
        m_authorization = PictureAuthorization{
            mapping ? QString::fromStdString(mapping->baseUrl()) : QString(),
            QString::fromStdString(environment->defaultServices().credentials().apiCredential)};
    }
}

void RemotePictureModel::componentComplete() {
    m_complete = true;
    loadTask();
}

QCoro::Task<> RemotePictureModel::loadTask() {
    const auto guard = beginLoad();
    if (m_reply) {
        m_reply->abort(); // the picture of an earlier source is not wanted any more
    }
    m_image = QImage();
    m_failed = false;
    m_isLoading = false;
    const auto address = pictureAddress(m_source);
    // With no usable address or no manager, the state stays cleared: no image, not failed and not
    // loading.
    if (!address || !m_manager) {
        emit stateChanged();
        co_return;
    }
    m_isLoading = true;
    emit stateChanged();
    auto download = PictureDownload::fetch(
        *m_manager, PictureDownload::request(*address, m_authorization.headerFor(*address)), &m_reply);
    const auto result = co_await std::move(download);
    // The guard is stale once a newer source began loading or the model is gone, and then the
    // result is dropped unwritten.
    if (!guard) {
        co_return;
    }
    m_isLoading = false;
    m_image = result.image;
    m_failed = result.failure != PictureDownload::Failure::none;
    emit stateChanged();
}
