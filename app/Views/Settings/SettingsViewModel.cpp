/*
 * Drives the settings screen. It reads the menu items from the settings store on appear(), turns
 * them into maps for QML, and acts on a chosen row either by opening a web page or by answering a
 * destination name for navigation. It also sends a support request through the store as a
 * coroutine, keeps a sending flag while it runs and shows the issue id in an alert on success.
 * Failures go to the screen's reporter while the screen lives, otherwise to the environment's
 * reporter, otherwise to the log.
 */
#include "app/Views/Settings/SettingsViewModel.hpp"

#include "app/Environment/AppEnvironment.hpp"
#include "app/Stores/SettingsStore.hpp"
#include "app/Views/Screen/ScreenReporter.hpp"
#include "app/Views/Settings/OpenIssueViewModel.hpp"
#include "app/Views/Settings/WebPageAddress.hpp"
#include "platform/crash/CapturedError.hpp"
#include "platform/redaction/Redaction.hpp"
#include "platform/web/WebPageOpener.hpp"

#include <QDebug>
#include <QQmlEngine>
#include <QVariantMap>

SettingsViewModel::SettingsViewModel(QObject* parent)
    : ScreenModel(parent) {}

void SettingsViewModel::classBegin() {
    ScreenModel::classBegin();
    // The environment is found through the engine that creates this object. A web page opener that
    // is already set is kept.
    m_environment = AppEnvironment::of(qmlEngine(this));
    if (m_environment && !m_webPageOpener) {
        m_webPageOpener = m_environment->webPageOpener();
    }
}

void SettingsViewModel::setStore(SettingsStore* store) {
    m_store = store;
    emit storeChanged();
}

QVariantList SettingsViewModel::menuItemsValue() const {
    QVariantList rows;
    for (const auto& item : m_menuItems) {
        rows.append(QVariantMap{
            {QStringLiteral("id"), item.id.toString(QUuid::WithoutBraces)},
            {QStringLiteral("title"), item.title},
            {QStringLiteral("caption"), item.caption},
            {QStringLiteral("icon"), item.icon},
            {QStringLiteral("type"), MenuItemTypes::name(item.type)},
            {QStringLiteral("link"), item.link.value_or(QString())},
        });
    }
    return rows;
}

QString SettingsViewModel::appVersion() const {
    return m_store ? m_store->appVersionText() : QStringLiteral(".");
}

void SettingsViewModel::setShowingReportIdAlert(bool value) {
    if (m_showingReportIdAlert != value) {
        m_showingReportIdAlert = value;
        emit reportChanged();
    }
}

QString SettingsViewModel::reportIdMessage() const {
    return tr("Your request with ID %1 has been sent. We will get back to you ASAP.").arg(m_reportId);
}

void SettingsViewModel::appear() {
    if (m_store) {
        // The items are read again on every appearance, replacing the previous list.
        m_menuItems = m_store->getMenuItems();
        emit menuItemsChanged();
    }
}

QString SettingsViewModel::activate(int index) {
    // An index out of range does nothing and answers an empty name.
    if (index < 0 || index >= static_cast<int>(m_menuItems.size())) {
        return {};
    }
    const auto& item = m_menuItems[static_cast<std::size_t>(index)];
    switch (item.type) {
    case MenuItemType::privacy:
    case MenuItemType::terms:
        // Only web pages: a link of another scheme could start any program the desktop knows.
        if (const auto page = WebPageAddress::parse(item.link.value_or(QString())); page && m_webPageOpener) {
            m_webPageOpener->open(*page);
        }
        // An unparsable link or a missing opener does nothing; either way no destination name is
        // answered.
        return {};
    case MenuItemType::help:
    case MenuItemType::onboarding:
        return destination(item);
    }
    // Reached only for a type outside the listed cases.
    return {};
}

QString SettingsViewModel::destination(const MenuItem& item) {
    // Any other type aborts the program, so callers must pass only help or onboarding items.
    if (item.type != MenuItemType::help && item.type != MenuItemType::onboarding) {
        qFatal("%s navigation not supported", qPrintable(MenuItemTypes::name(item.type)));
    }
    // The type's name is also the destination name.
    return MenuItemTypes::name(item.type);
}

bool SettingsViewModel::send(const QVariant& request) {
    // Answers false without a store, while a send is running, or when the value is not an
    // OpenIssueRequest. True means only that the send was started, not that it succeeded.
    if (!m_store || m_isSending || !request.canConvert<TVKAPI::OpenIssueRequest>()) {
        return false;
    }
    sendReport(request.value<TVKAPI::OpenIssueRequest>());
    return true;
}

void SettingsViewModel::closeReportIdAlert() {
    m_reportId.clear();
    m_showingReportIdAlert = false;
    emit reportChanged();
}

QCoro::Task<> SettingsViewModel::sendReport(TVKAPI::OpenIssueRequest ticket) {
    const auto self = beginAction();
    // Held as QPointers so that a destroyed store or environment reads as null after the await.
    const QPointer<SettingsStore> store = m_store;
    // The sheet may close while the request is on its way: the environment, which lives as long as
    // the app, then tells its failure.
    const QPointer<AppEnvironment> environment = m_environment;
    // Checked again here because this coroutine can also be started without going through send().
    if (!store || m_isSending) {
        co_return;
    }
    setSending(true);
    TVKAPI::OpenIssueResponse response;
    try {
        auto task = store->openIssue(std::move(ticket));
        response = co_await std::move(task);
    } catch (...) {
        // Reported first; the sending flag and the failure message are written only while the
        // guard holds.
        reportSendFailure(self, this, environment, std::current_exception(), __LINE__);
        if (self) {
            setSending(false);
            emit reportFailed(tr("Your request could not be sent. Please try again."));
        }
        co_return;
    }
    // The tracker has the request: a failed clean-up is logged, and the user is thanked all the same.
    try {
        // Tested because the store may have been destroyed during the await.
        if (store) {
            store->openIssueHelper()->removeAttachments();
        }
    } catch (...) {
        reportSendFailure(self, this, environment, std::current_exception(), __LINE__);
    }
    if (!self) {
        co_return;
    }
    setSending(false);
    // The issue id from the response is what the alert shows.
    m_reportId = QString::fromStdString(response.issueId);
    m_showingReportIdAlert = true;
    emit reportChanged();
    emit reportSent();
}

void SettingsViewModel::reportSendFailure(const LoadGuard& self, const SettingsViewModel* screen,
                                          const QPointer<AppEnvironment>& environment,
                                          const std::exception_ptr& error, int line) {
    // Three fallbacks in order: the screen's own reporter while the guard holds, then the
    // environment's screen reporter, then a redacted log line.
    if (self) {
        screen->reportFailure(error, "sending report: ", "sendReport(ticket:)", sourceFile, line);
    } else if (environment && environment->screenReporter()) {
        environment->screenReporter()->report(error, "sending report: ", "sendReport(ticket:)", sourceFile,
                                              line);
    } else {
        // The description can hold the tracker's address: redacted as every log line is.
        qCritical().noquote() << sourceFile << "sendReport(ticket:)" << line << "sending report:"
                              << QString::fromStdString(platform::redaction::redactAddresses(
                                     platform::crash::CapturedError::from(error).description));
    }
}

void SettingsViewModel::setSending(bool sending) {
    // Emits on every call, even when the value is unchanged.
    m_isSending = sending;
    emit sendingChanged();
}
