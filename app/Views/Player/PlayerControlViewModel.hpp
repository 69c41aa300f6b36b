#pragma once

// A Qt header before the models: moc cannot read <concepts> unless one came first.
// clang-format off
#include <QObject>
// clang-format on

#include "app/Models/Channel.hpp"
#include "app/Models/MovieInfo.hpp"
#include "app/Models/Programme.hpp"
#include "app/Models/TvShowInfo.hpp"
#include "app/Views/Player/PlayerViewModel.hpp"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The control overlay's state over the player's (PlayerViewModel): the time and length shown, the
// information lines, the live badge, the play/pause symbol, what is visible, the zapping button and
// the focus. Main thread only.
//
// Places left for the player's other parts (they fill them without changing this class):
// - information and zapping (loader, resume, now playing, saving on close): the setters below
//   (setCurrentProgramme … setZappingChannels, setHasSetInitialTime) and the hooks `ticksHandled`,
//   `stateHandled`, `appeared`, `disappeared`, `channelReplaced`, `closing`;
// - the zapping strip: PlayerZappingView.qml, shown while `showingZappingChannels`, plays a channel
//   through playZappingChannel();
// - the audio-track and subtitle menus: PlayerControlAudioTracksView.qml and
//   PlayerControlSubtitlesView.qml, shown by `showsAudioTracksMenu` / `showsSubtitlesMenu`, read
//   `audioTracks` / `subtitleTracks` and select through the proxy;
// - the renderer menu: PlayerControlRenderersView.qml, shown while `showsRenderersMenu`
//   (setHasRenderers()).
class PlayerControlViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerViewModel* player READ player WRITE setPlayer NOTIFY playerChanged REQUIRED)
    Q_PROPERTY(double position READ position NOTIFY progressChanged)
    Q_PROPERTY(qint64 ticks READ ticks NOTIFY progressChanged)
    Q_PROPERTY(qint64 totalTicks READ totalTicks NOTIFY progressChanged)
    Q_PROPERTY(bool pulsingLiveIndicator READ pulsingLiveIndicator NOTIFY progressChanged)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY progressChanged)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY progressChanged)
    Q_PROPERTY(QString informationTitle READ informationTitle NOTIFY informationChanged)
    Q_PROPERTY(QString informationCaption READ informationCaption NOTIFY informationChanged)
    Q_PROPERTY(QString playPauseSymbol READ playPauseSymbol NOTIFY playbackChanged)
    Q_PROPERTY(bool showsLiveBadge READ showsLiveBadge NOTIFY playbackChanged)
    Q_PROPERTY(bool showsScrubber READ showsScrubber NOTIFY playbackChanged)
    Q_PROPERTY(bool showsAudioTracksMenu READ showsAudioTracksMenu NOTIFY playbackChanged)
    Q_PROPERTY(bool showsSubtitlesMenu READ showsSubtitlesMenu NOTIFY playbackChanged)
    Q_PROPERTY(QVariantList audioTracks READ audioTracks NOTIFY playbackChanged)
    Q_PROPERTY(QVariantList subtitleTracks READ subtitleTracks NOTIFY playbackChanged)
    Q_PROPERTY(bool showsRenderersMenu READ showsRenderersMenu NOTIFY renderersChanged)
    Q_PROPERTY(bool showsZappingButton READ showsZappingButton NOTIFY zappingChannelsChanged)
    Q_PROPERTY(double zappingButtonScale READ zappingButtonScale NOTIFY zappingButtonScaleChanged)
    Q_PROPERTY(FocusType defaultFocus READ defaultFocus NOTIFY defaultFocusChanged)
    // The focus for QML (whose enum values must start in upper case).
    Q_PROPERTY(bool focusesScrubber READ focusesScrubber NOTIFY defaultFocusChanged)
    Q_PROPERTY(bool focusesZapping READ focusesZapping NOTIFY defaultFocusChanged)
public:
    enum class FocusType { none, scrubber, zapping };
    Q_ENUM(FocusType)

    explicit PlayerControlViewModel(QObject* parent = nullptr);

    PlayerViewModel* player() const noexcept { return m_player; }
    void setPlayer(PlayerViewModel* player);

    double position() const noexcept { return m_position; }
    qint64 ticks() const noexcept { return m_ticks; }
    qint64 totalTicks() const noexcept { return m_totalTicks; }
    bool pulsingLiveIndicator() const noexcept { return m_pulsingLiveIndicator; }
    QString elapsedText() const;
    QString remainingText() const;
    QString informationTitle() const;
    QString informationCaption() const;
    QString playPauseSymbol() const;
    bool showsLiveBadge() const;
    bool showsScrubber() const;
    bool showsAudioTracksMenu() const;
    bool showsSubtitlesMenu() const;
    QVariantList audioTracks() const;
    QVariantList subtitleTracks() const;
    bool showsRenderersMenu() const noexcept { return m_hasRenderers; }
    bool showsZappingButton() const noexcept { return !m_zappingChannels.isEmpty(); }
    double zappingButtonScale() const noexcept { return m_zappingButtonScale; }
    FocusType defaultFocus() const noexcept { return m_defaultFocus; }
    bool focusesScrubber() const noexcept { return m_defaultFocus == FocusType::scrubber; }
    bool focusesZapping() const noexcept { return m_defaultFocus == FocusType::zapping; }

    // What the player's information part loads.
    const std::optional<Programme>& currentProgramme() const noexcept { return m_currentProgramme; }
    void setCurrentProgramme(const std::optional<Programme>& programme);
    const std::optional<Programme>& nextProgramme() const noexcept { return m_nextProgramme; }
    void setNextProgramme(const std::optional<Programme>& programme) { m_nextProgramme = programme; }
    const std::optional<MovieInfo>& movieInfo() const noexcept { return m_movieInfo; }
    void setMovieInfo(const std::optional<MovieInfo>& info);
    const std::optional<TvShowInfo>& tvShowInfo() const noexcept { return m_tvShowInfo; }
    void setTvShowInfo(const std::optional<TvShowInfo>& info);
    const QList<Channel>& zappingChannels() const noexcept { return m_zappingChannels; }
    void setZappingChannels(const QList<Channel>& channels);
    bool hasSetInitialTime() const noexcept { return m_hasSetInitialTime; }
    void setHasSetInitialTime(bool value) { m_hasSetInitialTime = value; }
    void setHasRenderers(bool value);

    // Actions.
    Q_INVOKABLE void close();
    Q_INVOKABLE void togglePlayPause();
    Q_INVOKABLE void jumpBackward();
    Q_INVOKABLE void jumpForward();
    Q_INVOKABLE void toggleZappingChannels();
    void playZappingChannel(const Channel& channel);
    Q_INVOKABLE void playZappingChannel(int index);
    Q_INVOKABLE void handleZappingButtonHover(bool hovering);
    // The scrubber's release: seeks to that time in milliseconds.
    Q_INVOKABLE void scrub(qint64 ticks);
    // The overlay came on screen / goes.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear() { emit disappeared(); }

signals:
    void playerChanged();
    void progressChanged();
    void informationChanged();
    void playbackChanged();
    void renderersChanged();
    void zappingChannelsChanged();
    void zappingButtonScaleChanged();
    void defaultFocusChanged();
    // Hooks: after a time report was taken in, after a state report was taken in (with the state).
    void ticksHandled();
    void stateHandled(platform::media::StreamPlayerState state);
    void appeared();
    void disappeared();
    // Zapping replaced the channel (not on the first channel, even when it is set after the player).
    void channelReplaced();
    // The close button was tapped: the snapshot of that moment (if any) and the channel, before
    // playback stops and the player closes.
    void closing(const Channel& channel, const std::optional<platform::media::PlaybackSnapshot>& snapshot);

private:
    void handleTicksChange();
    void handleStateChange();
    void handleZappingChange();
    void takeSnapshotValues();
    void setDefaultFocus(FocusType focus);
    bool isLive() const;

    QPointer<PlayerViewModel> m_player;
    // Whether the player had its first channel: only a later one is a replacement.
    bool m_playerHadChannel = false;
    double m_position = 0;
    qint64 m_ticks = 0;
    qint64 m_totalTicks = 0;
    bool m_pulsingLiveIndicator = false;
    std::optional<Programme> m_currentProgramme;
    std::optional<Programme> m_nextProgramme;
    std::optional<MovieInfo> m_movieInfo;
    std::optional<TvShowInfo> m_tvShowInfo;
    bool m_hasSetInitialTime = false;
    QList<Channel> m_zappingChannels;
    bool m_hasRenderers = false;
    double m_zappingButtonScale = 1.0;
    FocusType m_defaultFocus = FocusType::none;
};
