#pragma once

// clang-format off
// First: moc parses the standard headers the models include only after Qt has configured them.
#include <QObject>
// clang-format on

#include "app/Models/Channel.hpp"
#include "app/Models/MovieInfo.hpp"
#include "app/Models/Programme.hpp"
#include "app/Models/TvShowInfo.hpp"
#include "app/Views/Player/RecentSaveRule.hpp"
#include "app/Views/ScreenModel.hpp"

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

class ChannelsStore;
class MovieInfoStore;
class ProgrammesStore;
namespace platform::nowplaying {
class NowPlayingCenter;
}

// What the player's overlay loads and publishes beside playback: the current and next programme
// and the zapping list of a live channel, the information of a film or series, the now-playing
// information and the remote commands, the resume from the recent entry and the save on close.
// Main thread only; only the latest load (the one of the channel playing) writes its fields.
class PlayerInformationModel : public ScreenModel {
    Q_OBJECT
    Q_PROPERTY(QString currentProgrammeTitle READ currentProgrammeTitle NOTIFY informationChanged)
    Q_PROPERTY(QString movieTitle READ movieTitle NOTIFY informationChanged)
    Q_PROPERTY(QString tvShowTitle READ tvShowTitle NOTIFY informationChanged)
    Q_PROPERTY(bool hasZappingChannels READ hasZappingChannels NOTIFY zappingChannelsChanged)
public:
    struct Dependencies {
        ChannelsStore* channelsStore = nullptr;
        ProgrammesStore* programmesStore = nullptr;
        MovieInfoStore* movieStore = nullptr;
        platform::nowplaying::NowPlayingCenter* nowPlaying = nullptr;
    };

    // Log lines name this as their source file.
    static constexpr const char* sourceFile = "Views/Player/PlayerControlView";

    explicit PlayerInformationModel(QObject* parent = nullptr);
    void setDependencies(Dependencies dependencies);

    const Channel& channel() const noexcept { return m_channel; }
    void setChannel(Channel channel);

    const std::optional<Programme>& currentProgramme() const noexcept { return m_currentProgramme; }
    const std::optional<Programme>& nextProgramme() const noexcept { return m_nextProgramme; }
    const std::optional<MovieInfo>& movieInfo() const noexcept { return m_movieInfo; }
    const std::optional<TvShowInfo>& tvShowInfo() const noexcept { return m_tvShowInfo; }
    const std::vector<Channel>& zappingChannels() const noexcept { return m_zappingChannels; }
    bool hasSetInitialTime() const noexcept { return m_hasSetInitialTime; }

    QString currentProgrammeTitle() const;
    QString movieTitle() const;
    QString tvShowTitle() const;
    bool hasZappingChannels() const { return !m_zappingChannels.empty(); }

    // The programme or information of the channel's type, then (live only) the zapping list; the
    // first failure is reported and ends the run.
    QCoro::Task<> loader();

    // Where a film or episode resumes, read from the channel's recent entry once playback has
    // started: the seconds to seek to, or none. A failed read is reported and gives none.
    QCoro::Task<std::optional<std::int64_t>> resumeSeconds(std::int64_t lengthMilliseconds);

    // The close button's save of the channel's recent entry with the position reached (none before
    // the first report). Runs to its end after the player has gone; a failure is reported.
    static QCoro::Task<> saveRecent(ChannelsStore* store, const ScreenReporter* reporter, Channel channel,
                                    std::optional<RecentSaveRule::Reached> reached);

signals:
    void informationChanged();
    void zappingChannelsChanged();

protected:
    const Dependencies& dependencies() const noexcept { return m_dependencies; }
    void report(const std::exception_ptr& error, const std::string& prefix, const char* function,
                int line) const;
    void setHasSetInitialTime() { m_hasSetInitialTime = true; }

private:
    Dependencies m_dependencies;
    Channel m_channel;
    std::optional<Programme> m_currentProgramme;
    std::optional<Programme> m_nextProgramme;
    std::optional<MovieInfo> m_movieInfo;
    std::optional<TvShowInfo> m_tvShowInfo;
    std::vector<Channel> m_zappingChannels;
    bool m_hasSetInitialTime = false;
};
