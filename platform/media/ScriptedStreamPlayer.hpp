#pragma once

#include "platform/media/StreamPlayerEngine.hpp"

#include <QStringList>

namespace platform::media {

// The test double of the media player: records every operation it is asked for and reports, through
// the same rules as the real player, the time and state changes a test scripts. It has no media
// player of its own, so nothing plays. Main thread only.
class ScriptedStreamPlayer : public StreamPlayerEngine {
public:
    ScriptedStreamPlayer() = default;
    ~ScriptedStreamPlayer() override = default;

    // The operations received, in order: "play", "pause", "stop", "jumpForward 10",
    // "jumpBackward 10", "subtitle 2" / "subtitle auto", "audio 1", "setTime 5000" (the target in
    // milliseconds, recorded whether or not it applies), "switchMedia <address>", "renderer" / "renderer
    // none" (back to the device).
    const QStringList& calls() const noexcept { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    // The times setTime applied, by the rules of SeekTarget against the snapshot's length.
    const QList<std::int64_t>& appliedTimes() const noexcept { return m_appliedTimes; }
    int startValuesApplied() const noexcept { return m_startValuesApplied; }
    // The renderers handed over, in order (none left out).
    const QList<libvlc_renderer_item_t*>& rendererItems() const noexcept { return m_rendererItems; }
    // What setRendererItem answers (true at first).
    void setRendererAnswer(bool accepted) { m_rendererAnswer = accepted; }

    // Script: what the next reports carry, a media start, the media player's changes.
    void setSnapshot(const PlaybackSnapshot& snapshot) { m_snapshot = snapshot; }
    void startMedia(const StreamPlayerConfiguration& configuration);
    void changeTime(std::int64_t timeMs) { reportTimeChanged(timeMs); }
    void changeState(StreamPlayerState state) { reportStateChanged(state); }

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

protected:
    PlaybackSnapshot snapshot() const override { return m_snapshot; }
    void applyStartValues() override { ++m_startValuesApplied; }

private:
    QStringList m_calls;
    QList<std::int64_t> m_appliedTimes;
    PlaybackSnapshot m_snapshot;
    int m_startValuesApplied = 0;
    QList<libvlc_renderer_item_t*> m_rendererItems;
    bool m_rendererAnswer = true;
};

} // namespace platform::media
