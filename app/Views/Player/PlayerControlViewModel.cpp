/*
 * Derives what the player's control overlay shows from a PlayerViewModel. setPlayer connects to
 * the player's tick, state, playback-info, zapping and channel signals. The handlers copy the
 * latest snapshot's position, length and seekability into fields, then emit the grouped change
 * signals that QML binds to. The other getters read the player live, the setters hold what other
 * parts load, and the actions forward to the player's proxy. The ticksHandled and stateHandled
 * hooks fire after the fields are updated, so listeners see the new values.
 */
#include "app/Views/Player/PlayerControlViewModel.hpp"

#include "app/Views/Player/PlayerTimeText.hpp"

#include <QVariantMap>
#include <utility>

using platform::media::PlaybackSnapshot;
using platform::media::StreamPlayerState;
using platform::media::StreamTracks;

namespace {

// Seconds moved by each jump button.
constexpr int jumpSeconds = 10;

// Each track becomes a map with "index" and "title" keys, the shape the track menus read.
QVariantList trackList(const StreamTracks& tracks) {
    QVariantList list;
    for (const auto& track : tracks)
        list.append(
            QVariantMap{{QStringLiteral("index"), track.index}, {QStringLiteral("title"), track.title}});
    return list;
}

} // namespace

PlayerControlViewModel::PlayerControlViewModel(QObject* parent)
    : QObject(parent) {}

void PlayerControlViewModel::setPlayer(PlayerViewModel* player) {
    if (player == m_player)
        return;
    // Drops every connection from the old player to this object, the channelChanged lambda
    // included, so a replaced player no longer drives the overlay.
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    // If the new player already has a channel, its next channelChanged counts as a replacement.
    // Otherwise the first one set does not.
    m_playerHadChannel = player && player->hasChannel();
    if (player) {
        connect(player, &PlayerViewModel::newTicksChanged, this, &PlayerControlViewModel::handleTicksChange);
        connect(player, &PlayerViewModel::stateChanged, this, &PlayerControlViewModel::handleStateChange);
        connect(player, &PlayerViewModel::playbackInfoChanged, this,
                &PlayerControlViewModel::playbackChanged);
        connect(player, &PlayerViewModel::showingZappingChannelsChanged, this,
                &PlayerControlViewModel::handleZappingChange);
        connect(player, &PlayerViewModel::channelChanged, this, [this] {
            emit informationChanged();
            emit playbackChanged();
            // QML can wire the overlay before it sets the player's first channel: that one is no
            // replacement (the appearance loads it, and the video starts it).
            if (std::exchange(m_playerHadChannel, true))
                emit channelReplaced();
        });
    }
    // All three groups are re-emitted because every derived property now reads another player, or
    // none.
    emit playerChanged();
    emit informationChanged();
    emit playbackChanged();
}

bool PlayerControlViewModel::isLive() const {
    return m_player && m_player->channel().channelType == TVKDB::ChannelType::live;
}

QString PlayerControlViewModel::elapsedText() const {
    return PlayerTimeText::elapsed(m_ticks);
}

QString PlayerControlViewModel::remainingText() const {
    return PlayerTimeText::remaining(m_ticks, m_totalTicks);
}

QString PlayerControlViewModel::informationTitle() const {
    if (!m_player)
        return {};
    // A live title comes from the channel itself. Film and series titles stay empty until their
    // info has been set.
    switch (m_player->channel().channelType) {
    case TVKDB::ChannelType::live:
        return m_player->channel().name;
    case TVKDB::ChannelType::vod:
        return m_movieInfo ? m_movieInfo->title : QString();
    case TVKDB::ChannelType::tvSerie:
        return m_tvShowInfo ? m_tvShowInfo->title : QString();
    }
    // Reached only for a channel type the switch does not list.
    return {};
}

QString PlayerControlViewModel::informationCaption() const {
    return isLive() && m_currentProgramme ? m_currentProgramme->title : QString();
}

QString PlayerControlViewModel::playPauseSymbol() const {
    // No player, or no state reported yet, counts as not playing and shows play.
    const auto& state = m_player ? m_player->state() : std::nullopt;
    // Opening and buffering show pause too, so a press during start-up pauses rather than sending
    // play again.
    if (state && (*state == StreamPlayerState::opening || *state == StreamPlayerState::buffering ||
                  *state == StreamPlayerState::playing))
        return QStringLiteral("pause.fill");
    return QStringLiteral("play.fill");
}

bool PlayerControlViewModel::showsLiveBadge() const {
    if (isLive())
        return true;
    // A non-live channel whose stream cannot seek also shows the live badge.
    return m_player && m_player->playbackInfo() && !m_player->playbackInfo()->isSeekable;
}

bool PlayerControlViewModel::showsScrubber() const {
    // The scrubber needs a snapshot that is seekable and a channel that is not live, the opposite
    // case of the badge above.
    return m_player && m_player->playbackInfo() && m_player->playbackInfo()->isSeekable && !isLive();
}

bool PlayerControlViewModel::showsAudioTracksMenu() const {
    return m_player && m_player->playbackInfo() && !m_player->playbackInfo()->audioTracks.isEmpty();
}

bool PlayerControlViewModel::showsSubtitlesMenu() const {
    return m_player && m_player->playbackInfo() && !m_player->playbackInfo()->subtitleTracks.isEmpty();
}

QVariantList PlayerControlViewModel::audioTracks() const {
    return m_player && m_player->playbackInfo() ? trackList(m_player->playbackInfo()->audioTracks)
                                                : QVariantList();
}

QVariantList PlayerControlViewModel::subtitleTracks() const {
    return m_player && m_player->playbackInfo() ? trackList(m_player->playbackInfo()->subtitleTracks)
                                                : QVariantList();
}

void PlayerControlViewModel::setCurrentProgramme(const std::optional<Programme>& programme) {
    m_currentProgramme = programme;
    emit informationChanged();
}

void PlayerControlViewModel::setMovieInfo(const std::optional<MovieInfo>& info) {
    m_movieInfo = info;
    emit informationChanged();
}

void PlayerControlViewModel::setTvShowInfo(const std::optional<TvShowInfo>& info) {
    m_tvShowInfo = info;
    emit informationChanged();
}

void PlayerControlViewModel::setZappingChannels(const QList<Channel>& channels) {
    m_zappingChannels = channels;
    emit zappingChannelsChanged();
}

void PlayerControlViewModel::setHasRenderers(bool value) {
    if (value == m_hasRenderers)
        return;
    m_hasRenderers = value;
    emit renderersChanged();
}

void PlayerControlViewModel::close() {
    if (!m_player)
        return;
    // closing is emitted first, while the channel and snapshot still describe what played;
    // stopping and dismissing follow.
    emit closing(m_player->channel(), m_player->playbackInfo());
    m_player->proxy()->stop();
    m_player->dismiss();
}

void PlayerControlViewModel::togglePlayPause() {
    if (!m_player)
        return;
    // Deciding by the symbol keeps the button's action matched to what it shows.
    if (playPauseSymbol() == QLatin1String("pause.fill"))
        m_player->proxy()->pause();
    else
        m_player->proxy()->play();
}

void PlayerControlViewModel::jumpBackward() {
    if (m_player)
        m_player->proxy()->jumpBackward(jumpSeconds);
}

void PlayerControlViewModel::jumpForward() {
    if (m_player)
        m_player->proxy()->jumpForward(jumpSeconds);
}

void PlayerControlViewModel::toggleZappingChannels() {
    if (m_player)
        m_player->setShowingZappingChannels(!m_player->showingZappingChannels());
}

void PlayerControlViewModel::playZappingChannel(const Channel& channel) {
    if (!m_player)
        return;
    m_player->setChannel(channel);
    // This toggles the strip: it closes the strip if open, and would open it if called while
    // closed.
    toggleZappingChannels();
}

void PlayerControlViewModel::playZappingChannel(int index) {
    // Indexes outside the list, negative ones included, are ignored.
    if (index >= 0 && index < m_zappingChannels.size())
        playZappingChannel(m_zappingChannels.at(index));
}

void PlayerControlViewModel::handleZappingButtonHover(bool hovering) {
    // Hovering enlarges the button to 1.5 times; the signal fires only when the scale changes.
    const double scale = hovering ? 1.5 : 1.0;
    if (scale == m_zappingButtonScale)
        return;
    m_zappingButtonScale = scale;
    emit zappingButtonScaleChanged();
}

void PlayerControlViewModel::scrub(qint64 ticks) {
    if (m_player)
        m_player->proxy()->setTime(platform::media::SeekTarget::ticks(ticks));
}

void PlayerControlViewModel::appear() {
    // Each appearance puts the default focus back on the scrubber.
    setDefaultFocus(FocusType::scrubber);
    emit appeared();
}

void PlayerControlViewModel::takeSnapshotValues() {
    // The caller must have checked playbackInfo(), since the snapshot is read without a test. The
    // live indicator pulses whenever the stream cannot seek.
    const auto& snapshot = m_player->playbackInfo();
    m_position = snapshot->position;
    m_totalTicks = snapshot->length;
    m_pulsingLiveIndicator = !snapshot->isSeekable;
}

void PlayerControlViewModel::handleTicksChange() {
    // Ticks are taken from every report, even before any snapshot exists; position and length are
    // taken only once one does.
    m_ticks = m_player->newTicks();
    if (m_player->playbackInfo())
        takeSnapshotValues();
    emit progressChanged();
    emit ticksHandled();
}

void PlayerControlViewModel::handleStateChange() {
    const auto state = m_player->state();
    if (m_player->playbackInfo()) {
        takeSnapshotValues();
        if (state == StreamPlayerState::ended)
            m_ticks = m_player->playbackInfo()->length;
        emit progressChanged();
    }
    emit playbackChanged();
    // stateHandled is emitted only for a known state, while playbackChanged fires either way.
    if (state)
        emit stateHandled(*state);
}

void PlayerControlViewModel::handleZappingChange() {
    // Focus follows the zapping strip: on the strip while it shows, back on the scrubber when it
    // hides.
    setDefaultFocus(m_player->showingZappingChannels() ? FocusType::zapping : FocusType::scrubber);
}

void PlayerControlViewModel::setDefaultFocus(FocusType focus) {
    // The signal fires only on a real change of focus.
    if (focus == m_defaultFocus)
        return;
    m_defaultFocus = focus;
    emit defaultFocusChanged();
}
