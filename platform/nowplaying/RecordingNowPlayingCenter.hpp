#pragma once

#include "platform/nowplaying/NowPlayingCenter.hpp"
#include "platform/nowplaying/RemoteCommandHandlers.hpp"

#include <vector>

namespace platform::nowplaying {

// The double: records every publication and lets the test send remote commands.
class RecordingNowPlayingCenter final : public NowPlayingCenter {
public:
    void setNowPlayingInfo(std::optional<NowPlayingInfo> info) override;
    const std::optional<NowPlayingInfo>& nowPlayingInfo() const override { return m_info; }
    void addHandler(RemoteCommand command, const QObject* context, RemoteCommandHandler handler) override;

    // Every value handed to setNowPlayingInfo, in order.
    const std::vector<std::optional<NowPlayingInfo>>& published() const noexcept { return m_published; }
    // As the system would: runs the command's handlers; the number run.
    int send(RemoteCommand command) { return m_handlers.dispatch(command); }
    int handlerCount(RemoteCommand command) const { return m_handlers.count(command); }

private:
    std::optional<NowPlayingInfo> m_info;
    std::vector<std::optional<NowPlayingInfo>> m_published;
    RemoteCommandHandlers m_handlers;
};

} // namespace platform::nowplaying
