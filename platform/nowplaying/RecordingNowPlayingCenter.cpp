/*
 * Test double that appends every publication to a log and keeps the latest as current. Its
 * handlers live in RemoteCommandHandlers, which send runs.
 */
#include "platform/nowplaying/RecordingNowPlayingCenter.hpp"

namespace platform::nowplaying {

void RecordingNowPlayingCenter::setNowPlayingInfo(std::optional<NowPlayingInfo> info) {
    // Each value is logged before being moved, including empty and repeated ones.
    m_published.push_back(info);
    m_info = std::move(info);
}

void RecordingNowPlayingCenter::addHandler(RemoteCommand command, const QObject* context,
                                           RemoteCommandHandler handler) {
    m_handlers.add(command, context, std::move(handler));
}

} // namespace platform::nowplaying
