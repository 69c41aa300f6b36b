/*
 * Plays one media at a time through a libVLC media player kept in a Session with its media,
 * FrameSink, event bridge and job counter. switchMedia drops the old session and bumps
 * m_generation before startSession builds the next one. Events, format changes and error reports
 * queued for an older media are then ignored when they arrive. Blocking calls such as stop,
 * release and renderer restarts go to the instance's worker through queueJob and are counted in
 * queuedJobs. While that count is above zero, play and pause queue too and restoreTracks waits;
 * everything else reads the current player directly on the main thread.
 */
#include "platform/media/VlcStreamPlayer.hpp"

#include <QMetaObject>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vlc/vlc.h>

namespace platform::media {

namespace {

// Exactly the events onEvent is attached for and detached from; a type left out here is never
// reported.
constexpr libvlc_event_e reportedEvents[] = {
    libvlc_MediaPlayerOpening, libvlc_MediaPlayerBuffering,        libvlc_MediaPlayerPlaying,
    libvlc_MediaPlayerPaused,  libvlc_MediaPlayerStopped,          libvlc_MediaPlayerEndReached,
    libvlc_MediaPlayerESAdded, libvlc_MediaPlayerEncounteredError, libvlc_MediaPlayerTimeChanged,
};

// libVLC's events, case by case, as our states.
std::optional<StreamPlayerState> stateOfEvent(int type) {
    switch (type) {
    case libvlc_MediaPlayerOpening:
        return StreamPlayerState::opening;
    case libvlc_MediaPlayerBuffering:
        return StreamPlayerState::buffering;
    case libvlc_MediaPlayerPlaying:
        return StreamPlayerState::playing;
    case libvlc_MediaPlayerPaused:
        return StreamPlayerState::paused;
    case libvlc_MediaPlayerStopped:
        return StreamPlayerState::stopped;
    case libvlc_MediaPlayerEndReached:
        return StreamPlayerState::ended;
    case libvlc_MediaPlayerESAdded:
        return StreamPlayerState::esAdded;
    case libvlc_MediaPlayerEncounteredError:
        return StreamPlayerState::error;
    default:
        return std::nullopt;
    }
}

StreamTracks tracksOf(libvlc_track_description_t* list) {
    StreamTracks tracks;
    // The linked list is copied entry by entry, with a null name as an empty string, then released
    // here, so callers hand over the list libVLC returned and never touch it again.
    for (auto* entry = list; entry; entry = entry->p_next)
        tracks.append({entry->i_id, QString::fromUtf8(entry->psz_name ? entry->psz_name : "")});
    libvlc_track_description_list_release(list);
    return tracks;
}

QList<int> indexesOf(const StreamTracks& tracks) {
    QList<int> indexes;
    for (const auto& track : tracks)
        indexes.append(track.index);
    return indexes;
}

PlaybackStatistics statisticsOf(libvlc_media_t* media) {
    libvlc_media_stats_t stats{};
    PlaybackStatistics result;
    // Without a media, or when libVLC gives no statistics, every field keeps its default.
    if (!media || !libvlc_media_get_stats(media, &stats))
        return result;
    result.readBytes = stats.i_read_bytes;
    result.inputBitrate = stats.f_input_bitrate;
    result.demuxReadBytes = stats.i_demux_read_bytes;
    result.demuxBitrate = stats.f_demux_bitrate;
    result.demuxCorrupted = stats.i_demux_corrupted;
    result.demuxDiscontinuity = stats.i_demux_discontinuity;
    result.decodedVideo = stats.i_decoded_video;
    result.decodedAudio = stats.i_decoded_audio;
    result.displayedPictures = stats.i_displayed_pictures;
    result.lostPictures = stats.i_lost_pictures;
    result.playedAudioBuffers = stats.i_played_abuffers;
    result.lostAudioBuffers = stats.i_lost_abuffers;
    result.sentPackets = stats.i_sent_packets;
    result.sentBytes = stats.i_sent_bytes;
    result.sendBitrate = stats.f_send_bitrate;
    return result;
}

} // namespace

VlcStreamPlayer::VlcStreamPlayer(std::shared_ptr<VlcInstance> instance)
    : m_instance(std::move(instance)) {}

VlcStreamPlayer::~VlcStreamPlayer() {
    dropSession();
}

void VlcStreamPlayer::onEvent(const libvlc_event_t* event, void* data) {
    // libVLC's thread: copy, queue, touch nothing else.
    const auto* bridge = static_cast<const EventBridge*>(data);
    // Only the type and, for time changes, the new time are kept; nothing else of the event
    // crosses to the main thread.
    EventCopy copy{event->type, 0};
    if (event->type == libvlc_MediaPlayerTimeChanged)
        copy.time = event->u.media_player_time_changed.new_time;
    QMetaObject::invokeMethod(
        bridge->receiver,
        [player = bridge->player, generation = bridge->generation, copy] {
            player->handleEvent(generation, copy);
        },
        Qt::QueuedConnection);
}

void VlcStreamPlayer::handleEvent(std::uint64_t generation, EventCopy event) {
    // Events queued before their session was dropped carry an older generation and stop here.
    if (generation != m_generation || !m_session)
        return;
    // The media's tracks can lack the video's size until its decoder has run a while.
    if (!m_session->pictureSizeKnown)
        lookUpPictureSize();
    if (event.type == libvlc_MediaPlayerTimeChanged) {
        // Restoring is tried on every time change until it succeeds, since time changes show the
        // restarted player is running.
        restoreTracks();
        reportTimeChanged(event.time);
        return;
    }
    if (const auto state = stateOfEvent(event.type))
        reportStateChanged(*state);
}

void VlcStreamPlayer::switchMedia(const StreamPlayerConfiguration& configuration) {
    dropSession();
    m_configuration = configuration;
    // Bumped before the new session is built so that its bridge and format handler carry the new
    // generation.
    ++m_generation;
    reportMediaStarted();
    // Nothing to hand to libVLC, or libVLC refused it: the player shows its error state, reported
    // later as a failed stream's would be.
    if (!configuration.hasPlayableAddress() || !startSession(configuration)) {
        // The captured generation drops this report if another switchMedia runs before it is
        // delivered.
        QMetaObject::invokeMethod(
            &m_receiver,
            [this, generation = m_generation] {
                if (generation == m_generation)
                    reportStateChanged(StreamPlayerState::error);
            },
            Qt::QueuedConnection);
    }
}

bool VlcStreamPlayer::startSession(const StreamPlayerConfiguration& configuration) {
    auto session = std::make_unique<Session>();
    session->media = libvlc_media_new_location(m_instance->get(), configuration.url.toEncoded().constData());
    if (!session->media)
        return false;
    for (const auto& option : configuration.mediaOptions)
        libvlc_media_add_option(session->media, option.toUtf8().constData());
    if (configuration.replay)
        libvlc_media_add_option(session->media, ":input-repeat=65535");
    session->player = libvlc_media_player_new_from_media(session->media);
    if (!session->player) {
        // The media was made here and no player took it, so it is released before failing; the
        // unique_ptr frees only the Session struct.
        libvlc_media_release(session->media);
        return false;
    }
    for (const auto& file : configuration.extraSubtitleFiles)
        libvlc_media_player_add_slave(session->player, libvlc_media_slave_type_subtitle,
                                      file.toEncoded().constData(), false);
    for (const auto& file : configuration.extraAudioFiles)
        libvlc_media_player_add_slave(session->player, libvlc_media_slave_type_audio,
                                      file.toEncoded().constData(), false);
    session->sink = std::make_shared<FrameSink>();
    session->sink->install(session->player);
    // libVLC's video thread: ask the main thread to look the video's size up again.
    session->sink->setFormatChanged([receiver = &m_receiver, this, generation = m_generation] {
        QMetaObject::invokeMethod(
            receiver,
            [this, generation] {
                if (generation == m_generation && m_session) {
                    m_session->pictureSizeKnown = false;
                    lookUpPictureSize();
                }
            },
            Qt::QueuedConnection);
    });
    // The bridge is owned by the session, and its address is the user data libVLC passes to
    // onEvent, so detaching must use the same pointer.
    session->bridge = std::make_unique<EventBridge>(EventBridge{this, &m_receiver, m_generation});
    auto* events = libvlc_media_player_event_manager(session->player);
    for (auto type : reportedEvents)
        libvlc_event_attach(events, type, &VlcStreamPlayer::onEvent, session->bridge.get());
    // m_session is set before m_sinkChanged so that frameSink() already returns the new sink
    // inside the callback.
    m_session = std::move(session);
    if (m_sinkChanged)
        m_sinkChanged();
    if (configuration.autoPlay)
        libvlc_media_player_play(m_session->player);
    return true;
}

void VlcStreamPlayer::dropSession() {
    if (!m_session)
        return;
    // Moved out first so that m_session is null when m_sinkChanged runs, and frameSink() then
    // returns no sink.
    auto session = std::move(m_session);
    // After detaching no callback runs any more (libVLC sends events under the lock that detaching
    // takes), so the bridge can go.
    auto* events = libvlc_media_player_event_manager(session->player);
    for (auto type : reportedEvents)
        libvlc_event_detach(events, type, &VlcStreamPlayer::onEvent, session->bridge.get());
    session->sink->setFrameReady(nullptr);
    // Cleared here because the format handler captures this player, which can be destroyed before
    // the stop job runs.
    session->sink->setFormatChanged(nullptr);
    // Queued after any jobs already waiting, so earlier play, pause or restart jobs run first; the
    // sink is captured so it outlives the stop, and player and media are released only there.
    m_instance->runOffMainThread([player = session->player, media = session->media, sink = session->sink] {
        libvlc_media_player_stop(player);
        libvlc_media_player_release(player);
        libvlc_media_release(media);
    });
    if (m_sinkChanged)
        m_sinkChanged();
}

void VlcStreamPlayer::queueJob(std::function<void(libvlc_media_player_t*)> job) {
    // Retained so the player survives a dropSession that runs before the job; the job releases
    // this extra reference itself.
    auto* player = m_session->player;
    libvlc_media_player_retain(player);
    // The counter is shared, so decrementing it on the worker stays valid after the session is
    // gone.
    auto queued = m_session->queuedJobs;
    queued->fetch_add(1);
    m_instance->runOffMainThread([player, queued, job = std::move(job)] {
        job(player);
        libvlc_media_player_release(player);
        queued->fetch_sub(1);
    });
}

void VlcStreamPlayer::play() {
    if (!m_session)
        return;
    // Behind a stop still waiting, or that stop would win.
    if (hasQueuedJobs())
        queueJob([](libvlc_media_player_t* player) { libvlc_media_player_play(player); });
    else
        libvlc_media_player_play(m_session->player);
}

void VlcStreamPlayer::pause() {
    if (!m_session)
        return;
    // Same ordering rule as play: a pause asked for after a pending stop must not run before it.
    if (hasQueuedJobs())
        queueJob([](libvlc_media_player_t* player) { libvlc_media_player_set_pause(player, 1); });
    else
        libvlc_media_player_set_pause(m_session->player, 1);
}

void VlcStreamPlayer::stop() {
    // Always queued, even with nothing waiting, because stopping can block; play and pause asked
    // for afterwards wait behind it.
    if (m_session)
        queueJob([](libvlc_media_player_t* player) { libvlc_media_player_stop(player); });
}

void VlcStreamPlayer::jumpBy(std::int64_t milliseconds) {
    // Jumps do nothing without a session or when libVLC says the media cannot seek.
    if (!m_session || !libvlc_media_player_is_seekable(m_session->player))
        return;
    const auto time = libvlc_media_player_get_time(m_session->player);
    // A negative time means libVLC reports no position, so there is nothing to jump from.
    if (time < 0)
        return;
    // Clamped at zero only: at 3000 ms, jumpBackward(10) asks for -7000 and lands on 0.
    libvlc_media_player_set_time(m_session->player, std::max<libvlc_time_t>(0, time + milliseconds));
}

void VlcStreamPlayer::jumpForward(int seconds) {
    jumpBy(std::int64_t{seconds} * 1000);
}

void VlcStreamPlayer::jumpBackward(int seconds) {
    jumpBy(-std::int64_t{seconds} * 1000);
}

void VlcStreamPlayer::selectSubtitleTrack(const TrackSelection& selection) {
    if (!m_session)
        return;
    // The list is read afresh on each call, so an index not yet listed resolves to -1 and turns
    // subtitles off.
    const auto listed = indexesOf(tracksOf(libvlc_video_get_spu_description(m_session->player)));
    libvlc_video_set_spu(m_session->player, selection.resolve(listed));
}

void VlcStreamPlayer::selectAudioTrack(const TrackSelection& selection) {
    if (!m_session)
        return;
    const auto listed = indexesOf(tracksOf(libvlc_audio_get_track_description(m_session->player)));
    libvlc_audio_set_track(m_session->player, selection.resolve(listed));
}

void VlcStreamPlayer::setTime(const SeekTarget& target) {
    if (!m_session)
        return;
    // Only checks that a media is set; the reference libvlc_media_player_get_media adds is
    // released again at once.
    auto* media = libvlc_media_player_get_media(m_session->player);
    if (!media)
        return;
    libvlc_media_release(media);
    // A negative length from libVLC becomes 0 before the target resolves it.
    const auto length = std::max<libvlc_time_t>(0, libvlc_media_player_get_length(m_session->player));
    if (const auto time = target.resolve(length))
        libvlc_media_player_set_time(m_session->player, *time);
}

bool VlcStreamPlayer::setRendererItem(libvlc_renderer_item_t* item) {
    if (!m_session || libvlc_media_player_set_renderer(m_session->player, item) != 0)
        return false;
    // libVLC takes a renderer when playback starts: a media under way restarts on the new output
    // and goes back to where it was (a live stream just goes on). Stopping can block on network
    // streams, so the restart runs on the instance's thread.
    auto* player = m_session->player;
    const auto state = libvlc_media_player_get_state(player);
    // In any other state nothing restarts, and the renderer applies from the next start.
    if (state != libvlc_Opening && state != libvlc_Buffering && state != libvlc_Playing &&
        state != libvlc_Paused)
        return true;
    const bool paused = state == libvlc_Paused;
    // -1 when not seekable, so the restart skips seeking; a time of 0 is skipped as well by the
    // check time > 0.
    const auto time = libvlc_media_player_is_seekable(player) ? libvlc_media_player_get_time(player) : -1;
    // A new start picks tracks afresh: the ones chosen now are chosen again once it runs.
    m_session->tracksToRestore = Tracks{libvlc_audio_get_track(player), libvlc_video_get_spu(player)};
    // Runs after any queued stop; while it waits, play and pause queue behind it and restoreTracks
    // holds off.
    queueJob([paused, time](libvlc_media_player_t* restarted) {
        libvlc_media_player_stop(restarted);
        if (libvlc_media_player_play(restarted) == 0) {
            if (time > 0)
                libvlc_media_player_set_time(restarted, time);
            if (paused)
                libvlc_media_player_set_pause(restarted, 1);
        }
    });
    return true;
}

void VlcStreamPlayer::restoreTracks() {
    auto& tracks = m_session->tracksToRestore;
    // Not before the restart has run, and not before the new start lists the tracks.
    if (!tracks || hasQueuedJobs())
        return;
    auto* player = m_session->player;
    const auto audio = indexesOf(tracksOf(libvlc_audio_get_track_description(player)));
    const auto subtitles = indexesOf(tracksOf(libvlc_video_get_spu_description(player)));
    // -1 (off) needs no listing; any other index must appear in the new list before it is set.
    const bool audioListed = tracks->audio == -1 || audio.contains(tracks->audio);
    const bool subtitleListed = tracks->subtitle == -1 || subtitles.contains(tracks->subtitle);
    // An empty audio list means the new start has not listed its tracks yet; the next time change
    // tries again.
    if (audio.isEmpty() || !audioListed || !subtitleListed)
        return;
    libvlc_audio_set_track(player, tracks->audio);
    libvlc_video_set_spu(player, tracks->subtitle);
    // Cleared only after success, so each later time change retries until both tracks are listed.
    tracks.reset();
}

void VlcStreamPlayer::lookUpPictureSize() {
    libvlc_media_track_t** tracks = nullptr;
    const unsigned count = libvlc_media_tracks_get(m_session->media, &tracks);
    QSize size;
    // The loop stops at the first video track with a nonzero size; for example 720x576 with sample
    // aspect 16:15 gives 768x576.
    for (unsigned i = 0; i < count && size.isEmpty(); ++i) {
        const auto* track = tracks[i];
        if (track->i_type != libvlc_track_video || track->video->i_width == 0 || track->video->i_height == 0)
            continue;
        // Pixels that are not square (anamorphic SD broadcasts) widen or narrow the picture.
        double width = track->video->i_width;
        if (track->video->i_sar_num != 0 && track->video->i_sar_den != 0)
            width = width * track->video->i_sar_num / track->video->i_sar_den;
        // The rounded width is kept at least 1, so a very small aspect ratio cannot make the size
        // empty.
        size = QSize(std::max(1, static_cast<int>(std::lround(width))),
                     static_cast<int>(track->video->i_height));
    }
    if (count > 0)
        libvlc_media_tracks_release(tracks, count);
    // With no usable track pictureSizeKnown stays false, and handleEvent looks again on the next
    // event.
    if (size.isEmpty())
        return;
    m_session->sink->setPictureSize(size);
    m_session->pictureSizeKnown = true;
}

PlaybackSnapshot VlcStreamPlayer::snapshot() const {
    PlaybackSnapshot snapshot;
    snapshot.configuration = m_configuration;
    if (!m_session)
        return snapshot;
    auto* player = m_session->player;
    snapshot.position = std::clamp(libvlc_media_player_get_position(player), 0.0F, 1.0F);
    snapshot.length = std::max<libvlc_time_t>(0, libvlc_media_player_get_length(player));
    snapshot.isSeekable = libvlc_media_player_is_seekable(player) != 0;
    snapshot.playbackRate = libvlc_media_player_get_rate(player);
    snapshot.subtitleTracks = tracksOf(libvlc_video_get_spu_description(player));
    snapshot.audioTracks = tracksOf(libvlc_audio_get_track_description(player));
    // An index missing from the listed tracks yields the disabled entry.
    snapshot.currentSubtitleTrack = currentTrack(snapshot.subtitleTracks, libvlc_video_get_spu(player));
    snapshot.currentAudioTrack = currentTrack(snapshot.audioTracks, libvlc_audio_get_track(player));
    snapshot.statistics = statisticsOf(m_session->media);
    return snapshot;
}

void VlcStreamPlayer::applyStartValues() {
    if (!m_session)
        return;
    auto* player = m_session->player;
    libvlc_media_player_set_time(player, m_configuration.startTimeMs);
    libvlc_media_player_set_rate(player, m_configuration.rate);
    // Fitting is the item's drawing; libVLC's own scale only matters for its own windows.
    libvlc_video_set_scale(player, 0);
    // Track choices go through TrackSelection, so a configured index missing from the current
    // lists turns that kind off.
    selectSubtitleTrack(m_configuration.subtitleTrack);
    selectAudioTrack(m_configuration.audioTrack);
}

} // namespace platform::media
