/*
 * Shared base of the picture views. At classBegin it takes the engine's network manager and the
 * backend's authorisation, and it builds requests through PictureAuthorization. A subclass begins
 * a load and calls download with that load's guard; the outcome sets image, failed and isLoading,
 * followed by one stateChanged. The running reply is kept so that abortDownload and the destructor
 * can stop it.
 */
#include "app/Views/Pictures/PictureModel.hpp"

#include "app/Environment/AppEnvironment.hpp"

#include <QQmlEngine>

PictureModel::PictureModel(QObject* parent)
    : ScreenModel(parent) {}

PictureModel::~PictureModel() {
    // The view left the screen: its load goes stale, and its download stops, which ends the load
    // there and then.
    beginLoad();
    abortDownload();
}

void PictureModel::classBegin() {
    ScreenModel::classBegin();
    auto* engine = qmlEngine(this);
    if (!engine) {
        return;
    }
    // A manager given through setNetworkManager before classBegin is kept; only an unset one takes
    // the engine's.
    if (!m_manager) {
        m_manager = engine->networkAccessManager();
    }
    if (auto* environment = AppEnvironment::of(engine)) {
        // Without a service mapping the base address is empty, and headerFor then authorises
        // nothing.
        const auto mapping = environment->serviceEnvironmentMapping();
        m_authorization = PictureAuthorization{
            mapping ? QString::fromStdString(mapping->baseUrl()) : QString(),
            QString::fromStdString(environment->defaultServices().credentials().apiCredential)};
    }
}

QNetworkRequest PictureModel::pictureRequest(const QUrl& url) const {
    return PictureDownload::request(url, m_authorization.headerFor(url));
}

QCoro::Task<std::optional<PictureDownload::Failure>> PictureModel::download(QNetworkRequest request,
                                                                            LoadGuard guard) {
    m_isLoading = true;
    emit stateChanged();
    auto fetch = PictureDownload::fetch(*m_manager, std::move(request), &m_reply);
    const auto result = co_await std::move(fetch);
    // A stale guard leaves the state as it stands, isLoading included, for the load that replaced
    // it to set.
    if (!guard) {
        co_return std::nullopt;
    }
    m_isLoading = false;
    m_image = result.image;
    // Any kind of failure sets failed; an undecodable body also leaves the image null.
    m_failed = result.failure != PictureDownload::Failure::none;
    emit stateChanged();
    co_return result.failure;
}

void PictureModel::abortDownload() {
    // With no reply running, or one already deleted, this does nothing.
    if (m_reply) {
        m_reply->abort();
    }
}

void PictureModel::showNoPicture(bool failed) {
    // clearPicture resets failed to false, so the given value is set after it.
    clearPicture();
    m_failed = failed;
    emit stateChanged();
}

void PictureModel::clearPicture() {
    m_image = QImage();
    m_failed = false;
    m_isLoading = false;
}
