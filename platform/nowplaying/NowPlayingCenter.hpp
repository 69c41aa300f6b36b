#pragma once

#include "platform/nowplaying/NowPlayingInfo.hpp"
#include "platform/nowplaying/RemoteCommand.hpp"

#include <optional>

class QObject;

namespace platform::nowplaying {

// The system's now-playing information and its remote commands. Main thread only.
class NowPlayingCenter {
public:
    virtual ~NowPlayingCenter() = default;

    // Replaces what is published; none clears it.
    virtual void setNowPlayingInfo(std::optional<NowPlayingInfo> info) = 0;
    virtual const std::optional<NowPlayingInfo>& nowPlayingInfo() const = 0;

    // Adds a handler to the command; a command runs all of its handlers in the order they were
    // added. Handlers are never removed, except that one whose `context` is gone is dropped
    // (so it cannot reach a destroyed player).
    virtual void addHandler(RemoteCommand command, const QObject* context, RemoteCommandHandler handler) = 0;
};

} // namespace platform::nowplaying
