#pragma once

#include "app/Models/Channel.hpp"
#include "app/Models/Credits.hpp"
#include "app/Models/TvShowInfo.hpp"
#include "app/Models/TvShowSeasonInfo.hpp"
#include "app/Stores/MovieInfoStore.hpp"
#include "app/Views/Channels/Details/ChannelDetailViewModel.hpp"
#include "app/Views/Channels/TvSeries/TvSerieDetailSource.hpp"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// The series screen: the series' information, credits and episode channels by season, the season
// menu with the episodes of the listed season, and play (an episode) and favourite (the series
// channel) handed to the presenter through `actionRequested`. Only the latest season load applies;
// a failed one leaves the listed season without episode information. Main thread only.
class TvSerieDetailViewModel : public ChannelDetailViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MovieInfoStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool hasTvShowInfo READ hasTvShowInfo NOTIFY stateChanged)
    // The seasons, vote and genres lines that apply, in that order.
    Q_PROPERTY(QStringList infoLines READ infoLines NOTIFY stateChanged)
    Q_PROPERTY(QString overview READ overview NOTIFY stateChanged)
    Q_PROPERTY(QString backdropUrl READ backdropUrl NOTIFY stateChanged)
    Q_PROPERTY(bool showsGallery READ showsGallery NOTIFY stateChanged)
    Q_PROPERTY(bool showsTrailer READ showsTrailer NOTIFY stateChanged)
    Q_PROPERTY(QVariantList galleryItems READ galleryItems NOTIFY stateChanged)
    Q_PROPERTY(bool hasCredits READ hasCredits NOTIFY stateChanged)
    Q_PROPERTY(QVariantList credits READ credits NOTIFY stateChanged)
    // The seasons section shows while the listed season has episode channels.
    Q_PROPERTY(bool showsSeasons READ showsSeasons NOTIFY seasonsChanged)
    Q_PROPERTY(int selectedSeason READ selectedSeasonValue WRITE chooseSeason NOTIFY seasonsChanged)
    Q_PROPERTY(int currentSeason READ currentSeasonValue NOTIFY seasonsChanged)
    Q_PROPERTY(QString seasonLabel READ seasonLabel NOTIFY seasonsChanged)
    // {season, text} per season, in menu order.
    Q_PROPERTY(QVariantList seasonOptions READ seasonOptions NOTIFY seasonsChanged)
    Q_PROPERTY(bool isLoadingNewEpisodes READ isLoadingNewEpisodes NOTIFY seasonsChanged)
    // {channel, title, overview, stillUrl, hasInfo} per episode of the listed season.
    Q_PROPERTY(QVariantList episodes READ episodes NOTIFY seasonsChanged)
public:
    static constexpr const char* sourceFile = "Views/Channels/TvSeries/TvSerieDetailView";

    explicit TvSerieDetailViewModel(QObject* parent = nullptr);

    MovieInfoStore* store() const { return m_store; }
    // Also makes the store the screen's source.
    void setStore(MovieInfoStore* store);
    void setSource(std::shared_ptr<TvSerieDetailSource> source);

    const std::optional<TvShowInfo>& tvShowInfo() const noexcept { return m_info; }
    const std::optional<TvShowSeasonInfo>& tvShowSeasonInfo() const noexcept { return m_seasonInfo; }
    bool hasTvShowInfo() const noexcept { return m_info.has_value(); }
    QStringList infoLines() const;
    QString overview() const;
    QString backdropUrl() const;
    bool showsGallery() const;
    bool showsTrailer() const;
    QVariantList galleryItems() const;
    bool hasCredits() const noexcept { return m_credits.has_value(); }
    QVariantList credits() const;

    const MovieInfoStore::GroupedEpisodes& seasonAndEpisodes() const noexcept { return m_seasons; }
    std::int64_t selectedSeason() const noexcept { return m_selectedSeason; }
    std::int64_t currentSeason() const noexcept { return m_currentSeason; }
    int selectedSeasonValue() const { return static_cast<int>(m_selectedSeason); }
    int currentSeasonValue() const { return static_cast<int>(m_currentSeason); }
    bool showsSeasons() const;
    QString seasonLabel() const;
    QVariantList seasonOptions() const;
    bool isLoadingNewEpisodes() const noexcept { return m_isLoadingNewEpisodes; }
    QVariantList episodes() const;

    QCoro::Task<> loadTvShow();
    QCoro::Task<> loadSeason(std::int64_t season);
    Q_INVOKABLE void load();
    // The season menu's choice: starts a season load when it changes the selection.
    Q_INVOKABLE void chooseSeason(int season);

    Q_INVOKABLE void playEpisode(const QVariant& episode);
    Q_INVOKABLE bool openTrailer();

signals:
    void storeChanged();
    void seasonsChanged();

private:
    void applySeason(std::optional<TvShowSeasonInfo> season);

    QPointer<MovieInfoStore> m_store;
    std::shared_ptr<TvSerieDetailSource> m_source;
    std::optional<TvShowInfo> m_info;
    std::optional<TvShowSeasonInfo> m_seasonInfo;
    std::optional<Credits> m_credits;
    MovieInfoStore::GroupedEpisodes m_seasons;
    std::int64_t m_selectedSeason = 0;
    std::int64_t m_currentSeason = 0;
    bool m_isLoadingNewEpisodes = false;
    // The season information fetches (the series load's included): only the latest one applies.
    LoadGeneration m_seasonLoads;
};
