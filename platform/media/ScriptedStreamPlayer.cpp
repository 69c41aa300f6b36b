/*
 * Turns each operation into a line of the call log and feeds scripted media starts, time changes
 * and state changes into the engine's reporting, so a test sees both what was asked and what the
 * proxy emits.
 */
#include "platform/media/ScriptedStreamPlayer.hpp"

namespace platform::media {

namespace {

QString selectionText(const TrackSelection& selection) {
    // Automatic selection prints as "auto", any other as the requested index, such as "2".
    return selection.isAutomatic() ? QStringLiteral("auto") : QString::number(selection.requestedIndex());
}

} // namespace

void ScriptedStreamPlayer::startMedia(const StreamPlayerConfiguration& configuration) {
    // Drops any snapshot set earlier, keeping only the new configuration, and then resets the
    // reporter for the new media.
    m_snapshot = PlaybackSnapshot{};
    m_snapshot.configuration = configuration;
    reportMediaStarted();
}

void ScriptedStreamPlayer::play() {
    m_calls.append(QStringLiteral("play"));
}

void ScriptedStreamPlayer::pause() {
    m_calls.append(QStringLiteral("pause"));
}

void ScriptedStreamPlayer::stop() {
    m_calls.append(QStringLiteral("stop"));
}

void ScriptedStreamPlayer::jumpForward(int seconds) {
    m_calls.append(QStringLiteral("jumpForward %1").arg(seconds));
}

void ScriptedStreamPlayer::jumpBackward(int seconds) {
    m_calls.append(QStringLiteral("jumpBackward %1").arg(seconds));
}

void ScriptedStreamPlayer::selectSubtitleTrack(const TrackSelection& selection) {
    m_calls.append(QStringLiteral("subtitle ") + selectionText(selection));
}

void ScriptedStreamPlayer::selectAudioTrack(const TrackSelection& selection) {
    m_calls.append(QStringLiteral("audio ") + selectionText(selection));
}

void ScriptedStreamPlayer::setTime(const SeekTarget& target) {
    m_calls.append(QStringLiteral("setTime %1").arg(target.milliseconds()));
    // With a snapshot length of 10000, a target of 5000 is applied and one of 12000 is only
    // logged.
    if (const auto time = target.resolve(m_snapshot.length))
        m_appliedTimes.append(*time);
}

void ScriptedStreamPlayer::switchMedia(const StreamPlayerConfiguration& configuration) {
    m_calls.append(QStringLiteral("switchMedia ") + configuration.url.toString());
    startMedia(configuration);
}

bool ScriptedStreamPlayer::setRendererItem(libvlc_renderer_item_t* item) {
    m_calls.append(item ? QStringLiteral("renderer") : QStringLiteral("renderer none"));
    // A null item is logged but not kept.
    if (item)
        m_rendererItems.append(item);
    return m_rendererAnswer;
}

} // namespace platform::media
