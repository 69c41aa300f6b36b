#pragma once

#include "app/Views/Home/DelayedCalls.hpp"
#include "app/Views/Screen/ScreenModel.hpp"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <qcoro/qcorotask.h>

class AuthenticationStore;
class ChannelsStore;
class PlayerPresenter;

// The state of the root view: its tabs, the deep link and its "Locked content" alert, and the modal
// closer that the view hands to everything inside its tabs. The root player is PlayerPresenter's,
// presented as the root's own (deaf to the modal closer). Main thread only.
class HomeViewModel : public ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList tabs READ tabs CONSTANT)
    Q_PROPERTY(ChannelsStore* channelsStore READ channelsStore WRITE setChannelsStore NOTIFY storesChanged)
    Q_PROPERTY(AuthenticationStore* authStore READ authStore WRITE setAuthStore NOTIFY storesChanged)
    Q_PROPERTY(PlayerPresenter* presenter READ presenter WRITE setPresenter NOTIFY storesChanged)
    Q_PROPERTY(bool showChannelIsLockedAlert READ showChannelIsLockedAlert WRITE setShowChannelIsLockedAlert
                   NOTIFY showChannelIsLockedAlertChanged)
    Q_PROPERTY(bool modalCloser READ modalCloser NOTIFY modalCloserChanged)
    Q_PROPERTY(QString lockedAlertTitle READ lockedAlertTitle CONSTANT)
    Q_PROPERTY(QString lockedAlertMessage READ lockedAlertMessage CONSTANT)
public:
    // The logs' name of this view, kept as it was before the file moved into Home/.
    static constexpr const char* sourceFile = "Views/HomeView";
    // From the link's acceptance to the root player's opening.
    static constexpr std::chrono::milliseconds playDelay{333};

    explicit HomeViewModel(QObject* parent = nullptr);

    QVariantList tabs() const;

    ChannelsStore* channelsStore() const { return m_channelsStore; }
    void setChannelsStore(ChannelsStore* store);
    AuthenticationStore* authStore() const { return m_authStore; }
    void setAuthStore(AuthenticationStore* store);
    PlayerPresenter* presenter() const { return m_presenter; }
    void setPresenter(PlayerPresenter* presenter);
    // Tests hand in a clock of their own; the default runs on timers.
    void setDelayedCalls(std::unique_ptr<DelayedCalls> calls);

    bool showChannelIsLockedAlert() const noexcept { return m_showChannelIsLockedAlert; }
    void setShowChannelIsLockedAlert(bool show);
    bool modalCloser() const noexcept { return m_modalCloser; }
    QString lockedAlertTitle() const;
    QString lockedAlertMessage() const;

    // A URL opened in the window: a valid link starts a task that opens its channel; anything else
    // is ignored without a word.
    Q_INVOKABLE void handleOpenUrl(const QString& url);
    // The links whose task has not ended.
    int runningLinks() const noexcept { return m_runningLinks; }

signals:
    void storesChanged();
    void showChannelIsLockedAlertChanged();
    void modalCloserChanged();

private:
    QCoro::Task<> open(QUuid channelId);

    QPointer<ChannelsStore> m_channelsStore;
    QPointer<AuthenticationStore> m_authStore;
    QPointer<PlayerPresenter> m_presenter;
    std::unique_ptr<DelayedCalls> m_delayedCalls;
    bool m_showChannelIsLockedAlert = false;
    bool m_modalCloser = false;
    int m_runningLinks = 0;
};
