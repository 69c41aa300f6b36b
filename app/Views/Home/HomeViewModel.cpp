/*
 * Drives the root view. Its tabs are built from HomeItems, and the stores and presenter are set
 * from QML. An opened URL becomes a coroutine that reads the channel and checks whether it may
 * play. It then either shows the locked alert, or flips the modal closer and posts the root
 * player's opening after playDelay. Delayed work goes through a DelayedCalls object, which is
 * timer-based by default, and runningLinks counts the link tasks in progress.
 */
#include "app/Views/Home/HomeViewModel.hpp"

#include "app/Stores/AuthenticationStore.hpp"
#include "app/Stores/ChannelsStore.hpp"
#include "app/Views/Channels/ChannelPlayGate.hpp"
#include "app/Views/Home/DeepLink.hpp"
#include "app/Views/Home/HomeItem.hpp"
#include "app/Views/Home/TimerDelayedCalls.hpp"
#include "app/Views/Player/PlayerPresenter.hpp"

#include <QVariantMap>

HomeViewModel::HomeViewModel(QObject* parent)
    : ScreenModel(parent)
    , m_delayedCalls(std::make_unique<TimerDelayedCalls>(this)) {}

QVariantList HomeViewModel::tabs() const {
    QVariantList tabs;
    for (const auto item : HomeItems::allCases) {
        // The item value is the enum's raw value, which fromRawValue turns back into a tab.
        tabs.append(QVariantMap{{QStringLiteral("item"), int(item)},
                                {QStringLiteral("title"), HomeItems::title(item)},
                                {QStringLiteral("symbol"), HomeItems::symbol(item)}});
    }
    return tabs;
}

void HomeViewModel::setChannelsStore(ChannelsStore* store) {
    if (store != m_channelsStore) {
        m_channelsStore = store;
        emit storesChanged();
    }
}

void HomeViewModel::setAuthStore(AuthenticationStore* store) {
    if (store != m_authStore) {
        m_authStore = store;
        emit storesChanged();
    }
}

void HomeViewModel::setPresenter(PlayerPresenter* presenter) {
    if (presenter != m_presenter) {
        m_presenter = presenter;
        emit storesChanged();
    }
}

void HomeViewModel::setDelayedCalls(std::unique_ptr<DelayedCalls> calls) {
    m_delayedCalls = std::move(calls);
}

void HomeViewModel::setShowChannelIsLockedAlert(bool show) {
    if (show != m_showChannelIsLockedAlert) {
        m_showChannelIsLockedAlert = show;
        emit showChannelIsLockedAlertChanged();
    }
}

QString HomeViewModel::lockedAlertTitle() const {
    return tr("Locked content");
}

QString HomeViewModel::lockedAlertMessage() const {
    return tr("This content cannot be played as it is locked.");
}

void HomeViewModel::handleOpenUrl(const QString& url) {
    const auto id = DeepLink::channelId(url);
    // A malformed or foreign link ends here with nothing logged.
    if (!id) {
        return;
    }
    open(*id);
}

QCoro::Task<> HomeViewModel::open(QUuid channelId) {
    const auto guard = beginAction();
    if (!m_channelsStore) {
        co_return;
    }
    ++m_runningLinks;
    std::optional<Channel> channel;
    bool readFailed = false;
    try {
        auto read = m_channelsStore->getChannel(channelId);
        channel = co_await std::move(read);
    } catch (...) {
        // A database failure drops the link silently.
        readFailed = true;
    }
    // The model may have gone while the read was suspended, so the guard is checked before any
    // member is touched again.
    if (!guard.isAlive()) {
        co_return;
    }
    // Only a read that succeeded but found no channel is reported; a read that threw has already
    // been dropped silently.
    if (!readFailed && !channel && reporter()) {
        reporter()->message("getting channel by id " +
                                channelId.toString(QUuid::WithoutBraces).toUpper().toStdString(),
                            "handleOpenUrl(url:)", sourceFile, __LINE__);
    }
    if (channel) {
        // The lock of the channel, its section or its playlist.
        auto gate = ChannelPlayGate::mayPlay(m_channelsStore, m_authStore, *channel);
        const bool mayPlay = co_await std::move(gate);
        if (!guard.isAlive()) {
            co_return;
        }
        if (!mayPlay) {
            setShowChannelIsLockedAlert(true);
        } else {
            // The flag only toggles, so every accepted link emits modalCloserChanged whatever the
            // flag's previous value.
            m_modalCloser = !m_modalCloser;
            emit modalCloserChanged();
            // The lambda holds a guarded pointer and a copy of the channel, so the presenter is
            // called only if both the model and the presenter still exist when the delay ends.
            m_delayedCalls->post(playDelay, [self = QPointer(this), played = *channel] {
                if (self && self->m_presenter) {
                    self->m_presenter->presentFromRoot(played);
                }
            });
        }
    }
    --m_runningLinks;
}
