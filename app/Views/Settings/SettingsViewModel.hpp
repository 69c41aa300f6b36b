#pragma once

#include "app/Stores/MenuItem.hpp"
#include "app/Views/Screen/ScreenModel.hpp"
#include "backend/OpenIssueRequest.hpp"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <qcoro/qcorotask.h>
#include <vector>

class AppEnvironment;
class SettingsStore;
namespace platform::web {
class WebPageOpener;
}

// The settings screen: the store's menu rows, what a row does, and the support request filed from
// the help form with its "Thank you!" alert. One request at a time: while one is being sent no
// form can send; a failed one leaves its form open with what the user wrote. A send outlives the
// screen: its failure is reported and logged also after the sheet has closed. Main thread only.
class SettingsViewModel : public ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsStore* store READ store WRITE setStore NOTIFY storeChanged REQUIRED)
    // One map per row: id, title, caption, icon, type (the case name), link (empty when none).
    Q_PROPERTY(QVariantList menuItems READ menuItemsValue NOTIFY menuItemsChanged)
    Q_PROPERTY(QString appVersion READ appVersion NOTIFY storeChanged)
    Q_PROPERTY(bool showingReportIdAlert READ showingReportIdAlert WRITE setShowingReportIdAlert NOTIFY
                   reportChanged)
    Q_PROPERTY(QString reportId READ reportId NOTIFY reportChanged)
    Q_PROPERTY(QString reportIdMessage READ reportIdMessage NOTIFY reportChanged)
    Q_PROPERTY(bool isSending READ isSending NOTIFY sendingChanged)
public:
    static constexpr const char* sourceFile = "Views/Settings/SettingsView";

    explicit SettingsViewModel(QObject* parent = nullptr);

    void classBegin() override;

    SettingsStore* store() const { return m_store; }
    void setStore(SettingsStore* store);
    void setWebPageOpener(platform::web::WebPageOpener* opener) noexcept { m_webPageOpener = opener; }

    const std::vector<MenuItem>& menuItems() const noexcept { return m_menuItems; }
    QVariantList menuItemsValue() const;
    QString appVersion() const;
    bool showingReportIdAlert() const { return m_showingReportIdAlert; }
    void setShowingReportIdAlert(bool value);
    QString reportId() const { return m_reportId; }
    QString reportIdMessage() const;
    bool isSending() const { return m_isSending; }

    // Each appearance: the rows anew from the store.
    Q_INVOKABLE void appear();
    // What choosing row `index` does: opens a policy page (answering "") or names the destination
    // to push ("help" or "onboarding"). A pushed row of another kind stops the program.
    Q_INVOKABLE QString activate(int index);
    // The destination of a pushed row.
    static QString destination(const MenuItem& item);
    // Files the form's request (an OpenIssueRequest), unless one is being sent; answers whether it
    // started. Its end is told by reportSent() or reportFailed().
    Q_INVOKABLE bool send(const QVariant& request);
    // The alert's Ok.
    Q_INVOKABLE void closeReportIdAlert();

    QCoro::Task<> sendReport(TVKAPI::OpenIssueRequest ticket);

signals:
    void storeChanged();
    void menuItemsChanged();
    void reportChanged();
    void sendingChanged();
    // The request was filed: the form that sent it goes back to the list.
    void reportSent();
    // The request failed: the form that sent it stays open and shows why.
    void reportFailed(const QString& failure);

private:
    void setSending(bool sending);
    // Through the screen while it exists, else through the environment's reporter.
    static void reportSendFailure(const LoadGuard& self, const SettingsViewModel* screen,
                                  const QPointer<AppEnvironment>& environment,
                                  const std::exception_ptr& error, int line);

    QPointer<SettingsStore> m_store;
    QPointer<AppEnvironment> m_environment;
    platform::web::WebPageOpener* m_webPageOpener = nullptr;
    std::vector<MenuItem> m_menuItems;
    bool m_showingReportIdAlert = false;
    QString m_reportId;
    bool m_isSending = false;
};
