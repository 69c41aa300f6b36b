#pragma once

#include "app/Models/Channel.hpp"

#include <exception>
#include <functional>
#include <qcoro/qcorotask.h>

class AuthenticationStore;
class ChannelsStore;

// The gate in front of the player: a channel plays at once unless it, its section or its
// playlist is locked; then only after the device owner authenticates. A lock that cannot be read
// counts as set, so a database failure never opens locked content. Main thread only.
namespace ChannelPlayGate {

// `readFailed` hears a failed lock read before the owner is asked.
QCoro::Task<bool> mayPlay(ChannelsStore* store, AuthenticationStore* authStore, Channel channel,
                          std::function<void(std::exception_ptr)> readFailed = {});

} // namespace ChannelPlayGate
