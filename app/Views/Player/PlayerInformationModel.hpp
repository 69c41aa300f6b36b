#pragma once

// clang-format off
// First: moc parses the standard headers the models include only after Qt has configured them.
#include <QObject>
// clang-format on

#include "app/Models/Channel.hpp"
#include "app/Views/Player/RecentSaveRule.hpp"
#include "app/Views/Screen/ScreenModel.hpp"
#include "platform/media/PlaybackSnapshot.hpp"
#include "platform/media/StreamPlayerState.hpp"
#include "platform/nowplaying/NowPlayingInfo.hpp"

#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <optional>
#include <qcoro/qcorotask.h>

class ChannelsStore;
class MovieInfoStore;
class PlayerControlViewModel;
class ProgrammesStore;
class ScreenReporter;
namespace platform::nowplaying {
class NowPlayingCenter;
}

// The part of the player's overlay that is not drawing: it loads the current and next programme
// and the zapping list of a live channel or the information of a film or series into the overlay,
// publishes the now-playing information on every state report and answers the remote commands,
// resumes a film or episode from its recent entry on the first playing report, saves the recent
// entry when the close button closes the player, and plays the new channel after zapping. It
// follows the overlay's hooks. Main thread only; only the latest load (the channel playing) writes.
class PlayerInformationModel : public ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlayerControlViewModel* control READ control WRITE setControl NOTIFY controlChanged REQUIRED)
    Q_PROPERTY(ChannelsStore* channelsStore READ channelsStore WRITE setChannelsStore NOTIFY storesChanged)
    Q_PROPERTY(
        ProgrammesStore* programmesStore READ programmesStore WRITE setProgrammesStore NOTIFY storesChanged)
    Q_PROPERTY(MovieInfoStore* movieStore READ movieStore WRITE setMovieStore NOTIFY storesChanged)
public:
    // Log lines name this as their source file.
    static constexpr const char* sourceFile = "Views/Player/PlayerControlView";
    static constexpr int remoteJumpSeconds = 10;

    explicit PlayerInformationModel(QObject* parent = nullptr);
    ~PlayerInformationModel() override;

    void classBegin() override;

    PlayerControlViewModel* control() const noexcept { return m_control; }
    void setControl(PlayerControlViewModel* control);
    ChannelsStore* channelsStore() const noexcept { return m_channelsStore; }
    void setChannelsStore(ChannelsStore* store);
    ProgrammesStore* programmesStore() const noexcept { return m_programmesStore; }
    void setProgrammesStore(ProgrammesStore* store);
    MovieInfoStore* movieStore() const noexcept { return m_movieStore; }
    void setMovieStore(MovieInfoStore* store);
    platform::nowplaying::NowPlayingCenter* nowPlaying() const noexcept { return m_nowPlaying; }
    void setNowPlaying(platform::nowplaying::NowPlayingCenter* center) noexcept { m_nowPlaying = center; }

    // The hooks, each run by the overlay's signal of the same moment.
    void handleAppear();
    void handleStateChange(platform::media::StreamPlayerState state);
    void handleChannelChange();
    void handleTicksChange();
    void clearNowPlayingInfo();
    void close(const Channel& channel, const std::optional<platform::media::PlaybackSnapshot>& snapshot);

    // The programme or information of the channel's type, then (live only) the zapping list; the
    // first failure is reported and ends the run.
    QCoro::Task<> loader();
    // Reads the recent entry and seeks a film or episode there (the snapshot of the first playing
    // report gives the length). A failed read is reported; playback goes on without a seek.
    QCoro::Task<> setTimeFromRecent(platform::media::PlaybackSnapshot snapshot);
    // Where a film or episode resumes, from the channel's recent entry: the seconds to seek to, or
    // none. A failed read is reported and gives none.
    QCoro::Task<std::optional<std::int64_t>> resumeSeconds(std::int64_t lengthMilliseconds);

    // The close button's save of the channel's recent entry with the position reached (none before
    // the first report); until the resume has settled, the stored position stays. Runs to its end
    // after the player has gone; a failure is reported.
    static QCoro::Task<> saveRecent(ChannelsStore* store, const ScreenReporter* reporter, Channel channel,
                                    std::optional<RecentSaveRule::Reached> reached, bool resumeSettled);

signals:
    void controlChanged();
    void storesChanged();

private:
    const Channel& channel() const;
    void setupRemoteCommands();
    void publish(platform::nowplaying::NowPlayingInfo info);
    // The resume, once per player: at the first playing report that knows the media's length.
    void startInitialSeek(const platform::media::PlaybackSnapshot& snapshot);
    void sendResumeSeek();

    // Where the resume of the channel first played stands: the first reports are those of the
    // media's start, so until its seek has landed (or there is nothing to resume) they are no
    // position to store.
    enum class Resume { pending, seeking, settled };

    QPointer<PlayerControlViewModel> m_control;
    ChannelsStore* m_channelsStore = nullptr;
    ProgrammesStore* m_programmesStore = nullptr;
    MovieInfoStore* m_movieStore = nullptr;
    platform::nowplaying::NowPlayingCenter* m_nowPlaying = nullptr;
    Resume m_resume = Resume::pending;
    std::int64_t m_resumeTargetSeconds = 0;
    // The time reported when the resume seek was last sent, and how many times it was.
    std::int64_t m_resumeSentAtMilliseconds = 0;
    int m_resumeSeeks = 0;
    // Reports in a row at the target since the last seek.
    int m_resumeLandedReports = 0;
    // What this overlay published last, so that its end clears only its own publication.
    std::optional<platform::nowplaying::NowPlayingInfo> m_published;
};
