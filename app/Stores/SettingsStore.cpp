/*
 * Builds the settings menu rows and files support issues. openIssue gathers attachments from its
 * own helper, the logs directly and the device information through an awaited task. It then hands
 * the tracker call to the backend workers and awaits the response.
 */
#include "app/Stores/SettingsStore.hpp"

#include "app/Async/AsyncBackend.hpp"

#include <QPointer>
#include <stdexcept>

SettingsStore::SettingsStore(std::shared_ptr<const TVKAPI::JiraService> jiraService,
                             std::unique_ptr<OpenIssueHelper> openIssueHelper, AsyncBackend& workers,
                             BundleInfo bundle, QObject* parent)
    : QObject(parent)
    , m_jiraService(std::move(jiraService))
    , m_openIssueHelper(std::move(openIssueHelper))
    , m_workers(workers)
    , m_bundle(std::move(bundle)) {}

std::vector<MenuItem> SettingsStore::getMenuItems() const {
    // Only the privacy and terms rows append a page path to policySite; the news and help rows
    // carry no address.
    const auto site = QString::fromLatin1(policySite);
    return {
        MenuItem{QUuid::createUuid(), tr("What's new"), tr("Our latest news bulletin."),
                 QStringLiteral("newspaper"), MenuItemType::onboarding, std::nullopt},
        MenuItem{QUuid::createUuid(), tr("Privacy policy"), tr("Tap here to read our privacy policy."),
                 QStringLiteral("hand.raised"), MenuItemType::privacy,
                 site + QStringLiteral("/pp/privacy.html")},
        MenuItem{QUuid::createUuid(), tr("Terms of use"), tr("Tap here to read our terms of use."),
                 QStringLiteral("checkmark.shield"), MenuItemType::terms,
                 site + QStringLiteral("/pp/terms.html")},
        MenuItem{
            QUuid::createUuid(), tr("Help"),
            tr("Need help with something? Want to ask a question? Tap here and we'll reply to you as soon "
               "as possible!"),
            QStringLiteral("questionmark.circle"), MenuItemType::help, std::nullopt},
    };
}

QCoro::Task<TVKAPI::OpenIssueResponse> SettingsStore::openIssue(TVKAPI::OpenIssueRequest request) {
    // The store may be destroyed while the device-information task is awaited. This guard lets the
    // code after that await test whether members can still be touched.
    QPointer<SettingsStore> self(this);
    const auto versionName = m_bundle.releaseVersionNumber();
    const auto versionNumber = m_bundle.buildVersionNumber();
    // The caller's attachments are dropped, so only what the helper produces is sent.
    request.attachments.clear();
    if (auto logs = m_openIssueHelper->getLogsAttachment()) {
        request.attachments.push_back(std::move(*logs));
    }
    auto deviceInfoTask = m_openIssueHelper->getDeviceInfoAttachment(versionName, versionNumber);
    auto deviceInfo = co_await std::move(deviceInfoTask);
    // Throwing here means the request is never sent when the store went away mid-await.
    if (!self) {
        throw std::runtime_error("the settings store is gone");
    }
    if (deviceInfo) {
        request.attachments.push_back(std::move(*deviceInfo));
    }
    // The shared service pointer and the moved request live in the closure. The worker call
    // therefore needs nothing from this store once it is queued.
    auto service = m_jiraService;
    auto call = [service, request = std::move(request)] {
        return service->openIssue(request);
    };
    auto response = co_await m_workers.call(std::move(call));
    co_return response;
}
