/*
 * A coroutine decides whether a channel may play: it awaits the store's effective lock and, only
 * when that lock is set or cannot be read, awaits the authentication store's answer.
 */
#include "app/Views/Channels/ChannelPlayGate.hpp"

#include "app/Stores/AuthenticationStore.hpp"
#include "app/Stores/ChannelsStore.hpp"

#include <QPointer>

namespace ChannelPlayGate {

QCoro::Task<bool> mayPlay(ChannelsStore* store, AuthenticationStore* authStore, Channel channel,
                          std::function<void(std::exception_ptr)> readFailed) {
    // The authentication store may be destroyed while the lock read is suspended; the QPointer is
    // checked after resuming.
    QPointer<AuthenticationStore> auth(authStore);
    // Starts locked, so a read that throws leaves the channel locked.
    bool locked = true;
    try {
        auto read = store->isEffectivelyLocked(channel);
        locked = co_await std::move(read);
    } catch (...) {
        if (readFailed) {
            readFailed(std::current_exception());
        }
    }
    if (!locked) {
        co_return true;
    }
    if (!auth) {
        // With the authentication store gone, play is refused.
        co_return false;
    }
    auto asked = auth->authenticate();
    co_return co_await std::move(asked);
}

} // namespace ChannelPlayGate
