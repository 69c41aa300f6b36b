#pragma once

#include <functional>

namespace platform::nowplaying {

// The commands the system sends to the app playing (media keys, desktop widgets, lock screen).
enum class RemoteCommand {
    play,
    pause,
    stop,
    skipForward,
    skipBackward,
};

enum class RemoteCommandStatus {
    success,
    commandFailed,
};

using RemoteCommandHandler = std::function<RemoteCommandStatus()>;

} // namespace platform::nowplaying
