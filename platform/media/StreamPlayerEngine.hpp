#pragma once

#include "platform/media/PlaybackReporter.hpp"
#include "platform/media/PlaybackSnapshot.hpp"
#include "platform/media/SeekTarget.hpp"
#include "platform/media/StreamPlayerConfiguration.hpp"
#include "platform/media/StreamPlayerProxy.hpp"
#include "platform/media/TrackSelection.hpp"

#include <QPointer>
#include <cstdint>

struct libvlc_renderer_item_t;

namespace platform::media {

// A media player that a StreamPlayerProxy drives: the libVLC one inside StreamPlayerView, or the
// scripted one of tests. It reports through the proxy it is attached to, by the rules of
// PlaybackReporter. Main thread only.
class StreamPlayerEngine {
public:
    virtual ~StreamPlayerEngine();
    StreamPlayerEngine(const StreamPlayerEngine&) = delete;
    StreamPlayerEngine& operator=(const StreamPlayerEngine&) = delete;

    // Makes the proxy drive this engine (and receive its reports); a null proxy detaches.
    void attach(StreamPlayerProxy* proxy);
    StreamPlayerProxy* proxy() const noexcept { return m_proxy; }

    virtual void play() = 0;
    virtual void pause() = 0;
    // Returns at once: a player that can block while stopping stops on another thread.
    virtual void stop() = 0;
    virtual void jumpForward(int seconds) = 0;
    virtual void jumpBackward(int seconds) = 0;
    virtual void selectSubtitleTrack(const TrackSelection& selection) = 0;
    virtual void selectAudioTrack(const TrackSelection& selection) = 0;
    virtual void setTime(const SeekTarget& target) = 0;
    // Drops the current media player and starts a new one with this configuration.
    virtual void switchMedia(const StreamPlayerConfiguration& configuration) = 0;
    // Null plays on this device again. False when there is no media player to hand it to.
    virtual bool setRendererItem(libvlc_renderer_item_t* item) = 0;

protected:
    StreamPlayerEngine() = default;

    // What the engine's media player shows now.
    virtual PlaybackSnapshot snapshot() const = 0;
    // Start time, rate, scaling, automatic track choice and subtitle look of the configuration.
    virtual void applyStartValues() = 0;

    // For implementations: a media started, its time changed, its state changed.
    void reportMediaStarted() noexcept { m_reporter.mediaStarted(); }
    void reportTimeChanged(std::int64_t timeMs);
    void reportStateChanged(StreamPlayerState state);

private:
    QPointer<StreamPlayerProxy> m_proxy;
    PlaybackReporter m_reporter;
};

} // namespace platform::media
