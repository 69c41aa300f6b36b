#include "app/Views/Player/PlayerInformationModel.hpp"

#include "app/Environment/AppEnvironment.hpp"
#include "app/Stores/ChannelsStore.hpp"
#include "app/Stores/MovieInfoStore.hpp"
#include "app/Stores/ProgrammesStore.hpp"
#include "app/Views/Player/NowPlayingPublication.hpp"
#include "app/Views/Player/PlayerControlViewModel.hpp"
#include "app/Views/Player/ResumeRule.hpp"
#include "app/Views/Screen/ScreenReporter.hpp"
#include "platform/nowplaying/NowPlayingCenter.hpp"

#include <QQmlEngine>

using platform::media::PlaybackSnapshot;
using platform::media::StreamPlayerState;
using platform::nowplaying::PlaybackState;
using platform::nowplaying::RemoteCommand;
using platform::nowplaying::RemoteCommandStatus;
using TVKDB::ChannelType;

// Every co_await below awaits a named task: g++ 12 can destroy the temporaries of a co_await
// expression twice.

namespace {

std::string upperCaseId(const Channel& channel) {
    return channel.id.toString(QUuid::WithoutBraces).toUpper().toStdString();
}

// The desktop's play state, as the play/pause button reads the player's state.
PlaybackState playbackState(StreamPlayerState state) {
    switch (state) {
    case StreamPlayerState::opening:
    case StreamPlayerState::buffering:
    case StreamPlayerState::playing:
        return PlaybackState::playing;
    case StreamPlayerState::paused:
        return PlaybackState::paused;
    default:
        return PlaybackState::stopped;
    }
}

const Channel& noChannel() {
    static const Channel none;
    return none;
}

} // namespace

PlayerInformationModel::PlayerInformationModel(QObject* parent)
    : ScreenModel(parent) {}

PlayerInformationModel::~PlayerInformationModel() {
    // An overlay that goes without its disappearance hook still takes its publication with it.
    if (m_nowPlaying && m_published && m_nowPlaying->nowPlayingInfo() == m_published) {
        m_nowPlaying->setNowPlayingInfo(std::nullopt);
    }
}

void PlayerInformationModel::classBegin() {
    ScreenModel::classBegin();
    // What the overlay reads from the environment, unless given.
    auto* environment = AppEnvironment::of(qmlEngine(this));
    if (!environment) {
        return;
    }
    if (!m_nowPlaying) {
        m_nowPlaying = environment->nowPlayingCenter();
    }
    if (!m_channelsStore) {
        m_channelsStore = environment->channelsStore();
    }
    if (!m_programmesStore) {
        m_programmesStore = environment->programmesStore();
    }
    if (!m_movieStore) {
        m_movieStore = environment->movieInfoStore();
    }
}

void PlayerInformationModel::setControl(PlayerControlViewModel* control) {
    if (control == m_control) {
        return;
    }
    if (m_control) {
        disconnect(m_control, nullptr, this, nullptr);
    }
    m_control = control;
    if (control) {
        connect(control, &PlayerControlViewModel::appeared, this, &PlayerInformationModel::handleAppear);
        connect(control, &PlayerControlViewModel::disappeared, this,
                &PlayerInformationModel::clearNowPlayingInfo);
        connect(control, &PlayerControlViewModel::stateHandled, this,
                &PlayerInformationModel::handleStateChange);
        connect(control, &PlayerControlViewModel::ticksHandled, this,
                &PlayerInformationModel::handleTicksChange);
        connect(control, &PlayerControlViewModel::channelReplaced, this,
                &PlayerInformationModel::handleChannelChange);
        connect(control, &PlayerControlViewModel::closing, this, &PlayerInformationModel::close);
    }
    emit controlChanged();
}

void PlayerInformationModel::setChannelsStore(ChannelsStore* store) {
    m_channelsStore = store;
    emit storesChanged();
}

void PlayerInformationModel::setProgrammesStore(ProgrammesStore* store) {
    m_programmesStore = store;
    emit storesChanged();
}

void PlayerInformationModel::setMovieStore(MovieInfoStore* store) {
    m_movieStore = store;
    emit storesChanged();
}

const Channel& PlayerInformationModel::channel() const {
    return m_control && m_control->player() ? m_control->player()->channel() : noChannel();
}

void PlayerInformationModel::handleAppear() {
    setupRemoteCommands();
    auto load = loader();
}

void PlayerInformationModel::setupRemoteCommands() {
    if (!m_nowPlaying || !m_control || !m_control->player()) {
        return;
    }
    // Tied to this player's proxy: once the player has gone, its handlers go too.
    const QPointer<platform::media::StreamPlayerProxy> proxy = m_control->player()->proxy();
    const auto add = [this, &proxy](RemoteCommand command,
                                    void (*operation)(platform::media::StreamPlayerProxy&)) {
        m_nowPlaying->addHandler(command, proxy, [proxy, operation] {
            if (proxy) {
                operation(*proxy);
            }
            return RemoteCommandStatus::success;
        });
    };
    add(RemoteCommand::play, [](platform::media::StreamPlayerProxy& p) { p.play(); });
    add(RemoteCommand::pause, [](platform::media::StreamPlayerProxy& p) { p.pause(); });
    add(RemoteCommand::stop, [](platform::media::StreamPlayerProxy& p) { p.stop(); });
    add(RemoteCommand::skipForward,
        [](platform::media::StreamPlayerProxy& p) { p.jumpForward(remoteJumpSeconds); });
    add(RemoteCommand::skipBackward,
        [](platform::media::StreamPlayerProxy& p) { p.jumpBackward(remoteJumpSeconds); });
}

void PlayerInformationModel::publish(platform::nowplaying::NowPlayingInfo info) {
    m_published = info;
    if (m_nowPlaying) {
        m_nowPlaying->setNowPlayingInfo(std::move(info));
    }
}

void PlayerInformationModel::clearNowPlayingInfo() {
    m_published.reset();
    if (m_nowPlaying) {
        m_nowPlaying->setNowPlayingInfo(std::nullopt);
    }
}

void PlayerInformationModel::handleStateChange(StreamPlayerState state) {
    if (!m_control || !m_control->player()) {
        return;
    }
    const auto& snapshot = m_control->player()->playbackInfo();
    std::optional<NowPlayingPublication::Figures> figures;
    if (snapshot) {
        figures =
            NowPlayingPublication::Figures{snapshot->playbackRate, snapshot->length, snapshot->position};
    }
    publish(NowPlayingPublication::info(channel(), playbackState(state), figures));
    if (snapshot && state == StreamPlayerState::playing) {
        startInitialSeek(*snapshot);
    }
}

void PlayerInformationModel::startInitialSeek(const PlaybackSnapshot& snapshot) {
    if (m_control->hasSetInitialTime()) {
        return;
    }
    // libVLC can report playing before it knows a film's length (under load, often): its resume
    // waits for a report that knows it, or it would find no time left to resume to.
    if (snapshot.length <= 0 && channel().channelType != TVKDB::ChannelType::live) {
        return;
    }
    // Set before the read: later playing reports (pause, buffering, zapping) never resume again.
    m_control->setHasSetInitialTime(true);
    auto resume = setTimeFromRecent(snapshot);
}

QCoro::Task<> PlayerInformationModel::setTimeFromRecent(PlaybackSnapshot snapshot) {
    const auto guard = beginAction();
    const auto resumed = channel().id;
    auto read = resumeSeconds(snapshot.length);
    const auto seconds = co_await std::move(read);
    // Zapping meanwhile: the position belongs to the channel that no longer plays.
    if (!guard || m_resume != Resume::pending || channel().id != resumed) {
        co_return;
    }
    if (!seconds || !m_control || !m_control->player()) {
        m_resume = Resume::settled;
        co_return;
    }
    m_resume = Resume::seeking;
    m_resumeTargetSeconds = *seconds;
    m_resumeSeeks = 0;
    m_resumeLandedReports = 0;
    sendResumeSeek();
}

void PlayerInformationModel::sendResumeSeek() {
    ++m_resumeSeeks;
    m_resumeSentAtMilliseconds = m_control->player()->newTicks();
    m_control->player()->proxy()->setTime(platform::media::SeekTarget::seconds(m_resumeTargetSeconds));
}

void PlayerInformationModel::handleTicksChange() {
    if (!m_control || !m_control->player()) {
        return;
    }
    const auto* player = m_control->player();
    if (player->state() == StreamPlayerState::playing && player->playbackInfo()) {
        startInitialSeek(*player->playbackInfo());
    }
    if (m_resume != Resume::seeking) {
        return;
    }
    const auto ticks = player->newTicks();
    // libVLC first echoes the time asked for, even for a seek it then drops: two reports there in a
    // row show that it landed.
    if (ResumeRule::hasLanded(m_resumeTargetSeconds, ticks)) {
        if (++m_resumeLandedReports >= 2) {
            m_resume = Resume::settled;
        }
        return;
    }
    m_resumeLandedReports = 0;
    // libVLC can drop a seek sent in the first moments of playback: playing on from where it was for
    // 2 s shows that it did, so the seek goes again (a few times at most; a jump back stops it).
    constexpr std::int64_t playedOn = 2000;
    constexpr int mostSeeks = 3;
    if (ticks >= m_resumeSentAtMilliseconds + playedOn &&
        ticks <= m_resumeSentAtMilliseconds + 2 * playedOn && m_resumeSeeks < mostSeeks) {
        sendResumeSeek();
    }
}

QCoro::Task<std::optional<std::int64_t>>
PlayerInformationModel::resumeSeconds(std::int64_t lengthMilliseconds) {
    const auto guard = beginAction();
    const auto playing = channel();
    if (!m_channelsStore) {
        co_return std::nullopt;
    }
    try {
        auto read = m_channelsStore->getRecent(playing);
        const auto recent = co_await std::move(read);
        if (!guard) {
            co_return std::nullopt;
        }
        co_return ResumeRule::seekSeconds(recent ? std::optional<double>(recent->position) : std::nullopt,
                                          channel().channelType, lengthMilliseconds);
    } catch (...) {
        if (guard.isAlive()) {
            reportFailure(std::current_exception(),
                          "fetching recent for channel " + upperCaseId(playing) + ": ",
                          "setTimeFromRecent(with:)", sourceFile, __LINE__);
        }
    }
    co_return std::nullopt;
}

void PlayerInformationModel::handleChannelChange() {
    if (!m_control || !m_control->player()) {
        return;
    }
    // Once a resume has started, a new channel is never resumed: whatever it reaches is its position.
    if (m_control->hasSetInitialTime()) {
        m_resume = Resume::settled;
    }
    // An address that is none plays as an error; the loader still runs for the channel.
    m_control->player()->proxy()->switchMedia(
        platform::media::StreamPlayerConfiguration::fromAddress(QUrl(channel().url)));
    auto load = loader();
}

void PlayerInformationModel::close(const Channel& closed, const std::optional<PlaybackSnapshot>& snapshot) {
    std::optional<RecentSaveRule::Reached> reached;
    if (snapshot) {
        reached = RecentSaveRule::Reached{snapshot->length, snapshot->position};
    }
    // The save outlives the player: it takes only what lives as long as the app.
    auto save = saveRecent(m_channelsStore, reporter(), closed, reached, m_resume == Resume::settled);
}

QCoro::Task<> PlayerInformationModel::saveRecent(ChannelsStore* store, const ScreenReporter* reporter,
                                                 Channel channel,
                                                 std::optional<RecentSaveRule::Reached> reached,
                                                 bool resumeSettled) {
    if (!store) {
        co_return;
    }
    try {
        std::optional<double> stored;
        if (RecentSaveRule::needsStoredPosition(channel.channelType, reached, resumeSettled)) {
            // The stored position may stay; the date is renewed in any case.
            auto read = store->getRecent(channel);
            const auto recent = co_await std::move(read);
            if (recent) {
                stored = recent->position;
            }
        }
        auto save = store->saveRecent(
            channel, RecentSaveRule::positionToStore(channel.channelType, reached, resumeSettled, stored));
        co_await std::move(save);
    } catch (...) {
        if (reporter) {
            reporter->report(std::current_exception(),
                             "saving recent for channel " + upperCaseId(channel) + ": ", "dismiss()",
                             sourceFile, __LINE__);
        }
    }
}

QCoro::Task<> PlayerInformationModel::loader() {
    // The load of a channel that zapping has replaced writes nothing more.
    const auto guard = beginLoad();
    const auto playing = channel();
    // A player made outside the app (no environment) has nothing to load from.
    if (!m_programmesStore || !m_movieStore || !m_channelsStore) {
        co_return;
    }
    try {
        switch (playing.channelType) {
        case ChannelType::live: {
            auto currentRead = m_programmesStore->getCurrentProgramme(playing.indexableName);
            auto programme = co_await std::move(currentRead);
            if (!guard || !m_control) {
                co_return;
            }
            m_control->setCurrentProgramme(programme);
            auto nextRead = m_programmesStore->getNextProgramme(playing.indexableName);
            auto next = co_await std::move(nextRead);
            if (!guard || !m_control) {
                co_return;
            }
            m_control->setNextProgramme(next);
            break;
        }
        case ChannelType::vod: {
            auto fetch = m_movieStore->getMovieInfo(playing);
            auto info = co_await std::move(fetch);
            if (!guard || !m_control) {
                co_return;
            }
            m_control->setMovieInfo(info);
            break;
        }
        case ChannelType::tvSerie: {
            auto fetch = m_movieStore->getTvSerieInfo(playing);
            auto info = co_await std::move(fetch);
            if (!guard || !m_control) {
                co_return;
            }
            m_control->setTvShowInfo(info);
            break;
        }
        }
        if (channel().channelType != ChannelType::live) {
            co_return;
        }
        auto sameSection = m_channelsStore->getChannelsInSameSection(playing.id, ChannelType::live);
        auto grouped = co_await std::move(sameSection);
        if (!guard || !m_control) {
            co_return;
        }
        const auto live = grouped.find(ChannelType::live);
        m_control->setZappingChannels(live == grouped.end()
                                          ? QList<Channel>()
                                          : QList<Channel>(live->second.begin(), live->second.end()));
    } catch (...) {
        if (guard.isAlive()) {
            reportFailure(std::current_exception(),
                          "getting player info by channel type \"" +
                              std::string(TVKDB::description(playing.channelType)) + "\": ",
                          "loader()", sourceFile, __LINE__);
        }
    }
}
