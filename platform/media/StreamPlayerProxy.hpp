#pragma once

#include "platform/media/PlaybackSnapshot.hpp"
#include "platform/media/SeekTarget.hpp"
#include "platform/media/StreamPlayerConfiguration.hpp"
#include "platform/media/StreamPlayerState.hpp"
#include "platform/media/TrackSelection.hpp"

#include <QObject>
#include <cstdint>

struct libvlc_renderer_item_t;

namespace platform::media {

class StreamPlayerEngine;

// The control handle of a player screen: forwards each operation to the media player attached to
// it, and does nothing while none is (before the player view is made, once it is gone). The
// attached player reports through its signals, on the main thread. One per screen. Main thread only.
class StreamPlayerProxy : public QObject {
    Q_OBJECT
public:
    explicit StreamPlayerProxy(QObject* parent = nullptr);
    ~StreamPlayerProxy() override;

    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void jumpForward(int seconds);
    Q_INVOKABLE void jumpBackward(int seconds);
    void selectSubtitleTrack(const TrackSelection& selection);
    void selectAudioTrack(const TrackSelection& selection);
    void setTime(const SeekTarget& target);
    void switchMedia(const StreamPlayerConfiguration& configuration);
    // False while no media player is attached.
    bool setRendererItem(libvlc_renderer_item_t* item);

    bool isAttached() const noexcept { return m_engine != nullptr; }
    StreamPlayerEngine* engine() const noexcept { return m_engine; }

signals:
    // The playback time in milliseconds, on every time change of the media player.
    void ticksReported(qint64 ticks, const platform::media::PlaybackSnapshot& snapshot);
    // A state change, by the reporting rules of PlaybackReporter.
    void stateReported(platform::media::StreamPlayerState state,
                       const platform::media::PlaybackSnapshot& snapshot);

private:
    friend class StreamPlayerEngine;
    void setEngine(StreamPlayerEngine* engine) noexcept { m_engine = engine; }

    StreamPlayerEngine* m_engine = nullptr;
};

} // namespace platform::media
