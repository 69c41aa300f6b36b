#pragma once

#include "platform/media/FrameSink.hpp"
#include "platform/media/StreamPlayerEngine.hpp"
#include "platform/media/VlcInstance.hpp"

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

struct libvlc_event_t;
struct libvlc_media_player_t;
struct libvlc_media_t;

namespace platform::media {

// The media player over libVLC. Each media gets a new libVLC media player drawing into a new
// FrameSink. libVLC's events are copied on its threads and queued to the main thread, where they
// become reports (events of a media player already dropped are ignored). Stopping and releasing
// a media player run on the instance's own thread, since stopping can block on network streams;
// while a stop (or a restart) of the current media player waits there, play and pause queue
// behind it, so that they land in the order they were asked for. Main thread only.
class VlcStreamPlayer : public StreamPlayerEngine {
public:
    explicit VlcStreamPlayer(std::shared_ptr<VlcInstance> instance);
    ~VlcStreamPlayer() override;

    void play() override;
    void pause() override;
    void stop() override;
    void jumpForward(int seconds) override;
    void jumpBackward(int seconds) override;
    void selectSubtitleTrack(const TrackSelection& selection) override;
    void selectAudioTrack(const TrackSelection& selection) override;
    void setTime(const SeekTarget& target) override;
    void switchMedia(const StreamPlayerConfiguration& configuration) override;
    bool setRendererItem(libvlc_renderer_item_t* item) override;

    // The sink of the current media player (none while none plays); called with frames.
    std::shared_ptr<FrameSink> frameSink() const { return m_session ? m_session->sink : nullptr; }
    // Called on the main thread when the current sink changes (a new media).
    void setSinkChanged(std::function<void()> callback) { m_sinkChanged = std::move(callback); }

    PlaybackSnapshot snapshot() const override;

protected:
    void applyStartValues() override;

private:
    // What one libVLC event carries, copied on libVLC's thread.
    struct EventCopy {
        int type = 0;
        std::int64_t time = 0;
    };
    struct EventBridge {
        VlcStreamPlayer* player = nullptr;
        QObject* receiver = nullptr;
        std::uint64_t generation = 0;
    };
    // The audio and subtitle tracks to choose again once a restarted media player runs.
    struct Tracks {
        int audio = -1;
        int subtitle = -1;
    };
    struct Session {
        libvlc_media_t* media = nullptr;
        libvlc_media_player_t* player = nullptr;
        std::shared_ptr<FrameSink> sink;
        std::unique_ptr<EventBridge> bridge;
        // Jobs of this media player still waiting on the instance's thread (counted up on the main
        // thread, down on the instance's thread when each has run).
        std::shared_ptr<std::atomic<int>> queuedJobs = std::make_shared<std::atomic<int>>(0);
        bool pictureSizeKnown = false;
        std::optional<Tracks> tracksToRestore;
    };

    static void onEvent(const libvlc_event_t* event, void* data);
    void handleEvent(std::uint64_t generation, EventCopy event);
    // Runs the job with the current media player on the instance's thread, after the jobs queued
    // before it.
    void queueJob(std::function<void(libvlc_media_player_t*)> job);
    bool hasQueuedJobs() const { return m_session && m_session->queuedJobs->load() > 0; }
    // The video's size and aspect from the media's tracks, for the sink's picture.
    void lookUpPictureSize();
    // After a restart: the tracks chosen before, once libVLC lists them again.
    void restoreTracks();
    // False when libVLC refuses the media.
    bool startSession(const StreamPlayerConfiguration& configuration);
    void dropSession();
    void jumpBy(std::int64_t milliseconds);

    std::shared_ptr<VlcInstance> m_instance;
    // The context of queued events: they die with it.
    QObject m_receiver;
    std::unique_ptr<Session> m_session;
    StreamPlayerConfiguration m_configuration;
    std::uint64_t m_generation = 0;
    std::function<void()> m_sinkChanged;
};

} // namespace platform::media
