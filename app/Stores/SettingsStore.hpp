#pragma once

#include "app/OpenIssueHelper.hpp"
#include "app/Stores/MenuItem.hpp"
#include "app/Utilities/BundleInfo.hpp"
#include "backend/JiraService.hpp"
#include "backend/OpenIssueRequest.hpp"
#include "backend/OpenIssueResponse.hpp"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <qcoro/qcorotask.h>
#include <vector>

class AsyncBackend;

// The settings menu's rows, and support requests filed with the issue tracker together with the
// attachments of its own OpenIssueHelper. Logs and reports nothing and never deletes the
// attachments: the settings screen does both. Main thread only.
class SettingsStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("SettingsStore is made by the app at start-up")
public:
    // The maker's site that serves the policy pages.
    static constexpr const char* policySite = "https://taloven.app";

    SettingsStore(std::shared_ptr<const TVKAPI::JiraService> jiraService,
                  std::unique_ptr<OpenIssueHelper> openIssueHelper, AsyncBackend& workers, BundleInfo bundle,
                  QObject* parent = nullptr);

    const std::shared_ptr<const TVKAPI::JiraService>& jiraService() const noexcept { return m_jiraService; }
    OpenIssueHelper* openIssueHelper() const noexcept { return m_openIssueHelper.get(); }
    // The app version the help form shows: short version, ".", build number.
    QString appVersionText() const { return m_bundle.appVersionText(); }

    // The four rows, each with a fresh id.
    std::vector<MenuItem> getMenuItems() const;

    // Files the request with exactly the attachments that could be made ("Logs.zip" first, then
    // "DeviceInfo.txt"), in place of the request's own. Throws the device information's database
    // error (nothing is sent then) or the tracker's error.
    QCoro::Task<TVKAPI::OpenIssueResponse> openIssue(TVKAPI::OpenIssueRequest request);

private:
    std::shared_ptr<const TVKAPI::JiraService> m_jiraService;
    std::unique_ptr<OpenIssueHelper> m_openIssueHelper;
    AsyncBackend& m_workers;
    BundleInfo m_bundle;
};
