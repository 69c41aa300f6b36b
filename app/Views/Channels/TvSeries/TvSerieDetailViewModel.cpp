/*
 * Drives the series screen. loadTvShow fetches, in order, the episode channels grouped by season,
 * the series information, the listed season's information and the credits, emitting seasonsChanged
 * or stateChanged as each part lands. loadSeason refetches season information when the menu
 * changes. m_selectedSeason follows the menu at once, while m_currentSeason (the listed season)
 * moves only in applySeason, so the list and its episode information change together. After every
 * await a guard check drops results that no longer apply, and the season fetches share
 * m_seasonLoads so that only the latest one is applied.
 */
#include "app/Views/Channels/TvSeries/TvSerieDetailViewModel.hpp"

#include "app/Views/Channels/Details/CreditsItems.hpp"
#include "app/Views/Channels/Details/DetailTexts.hpp"
#include "app/Views/Channels/Details/ExternalLinks.hpp"
#include "app/Views/Channels/Details/GalleryItem.hpp"
#include "app/Views/Channels/TvSeries/EpisodeRows.hpp"

#include <QCoreApplication>
#include <QVariantMap>
#include <stdexcept>

TvSerieDetailViewModel::TvSerieDetailViewModel(QObject* parent)
    : ChannelDetailViewModel(parent) {}

void TvSerieDetailViewModel::setStore(MovieInfoStore* store) {
    if (store == m_store) {
        return;
    }
    m_store = store;
    // This replaces any source installed with setSource, so when both are used, setSource has to
    // come after setStore.
    m_source = std::make_shared<StoreTvSerieDetailSource>(store);
    emit storeChanged();
}

// Unlike setStore, this emits nothing and leaves m_store as it was.
void TvSerieDetailViewModel::setSource(std::shared_ptr<TvSerieDetailSource> source) {
    m_source = std::move(source);
}

QStringList TvSerieDetailViewModel::infoLines() const {
    // With no series information there are no lines; otherwise the seasons and vote lines always
    // appear, and the genres line appears only when it has text.
    if (!m_info) {
        return {};
    }
    QStringList lines{DetailTexts::seasons(m_info->numberOfSeasons, m_info->originCountries),
                      DetailTexts::vote(m_info->voteAverage)};
    if (const auto genres = DetailTexts::genres(m_info->genres); !genres.isEmpty()) {
        lines.append(genres);
    }
    return lines;
}

QString TvSerieDetailViewModel::overview() const {
    if (m_info && m_info->overview) {
        return *m_info->overview;
    }
    return QCoreApplication::translate("TvSerieDetailView", "Content not found");
}

QString TvSerieDetailViewModel::backdropUrl() const {
    return m_info && !m_info->backdrops.isEmpty() ? m_info->backdrops.first() : QString();
}

bool TvSerieDetailViewModel::showsGallery() const {
    return m_info && !m_info->images.isEmpty();
}

bool TvSerieDetailViewModel::showsTrailer() const {
    return m_info && !m_info->videos.isEmpty();
}

QVariantList TvSerieDetailViewModel::galleryItems() const {
    return m_info ? GalleryItem::detailGroups(m_info->images, m_info->backdrops)
                  : GalleryItem::detailGroups({}, {});
}

QVariantList TvSerieDetailViewModel::credits() const {
    return m_credits ? CreditsItems::of(*m_credits) : QVariantList();
}

bool TvSerieDetailViewModel::showsSeasons() const {
    // The check is on the listed season having an entry in the grouped episodes; no groups, or a
    // listed season without a group, hides the section.
    return m_seasons.contains(m_currentSeason);
}

QString TvSerieDetailViewModel::seasonLabel() const {
    return DetailTexts::seasonLabel(m_currentSeason);
}

QVariantList TvSerieDetailViewModel::seasonOptions() const {
    QVariantList options;
    // One option per grouped season in the container's order, with that season's count of episode
    // channels; the season is narrowed to int for QML.
    for (const auto& [season, episodes] : m_seasons) {
        options.append(
            QVariantMap{{QStringLiteral("season"), static_cast<int>(season)},
                        {QStringLiteral("text"),
                         DetailTexts::seasonOption(season, static_cast<std::int64_t>(episodes.size()))}});
    }
    return options;
}

QVariantList TvSerieDetailViewModel::episodes() const {
    // This reads the listed season, not the selected one, so while a new season loads, the old
    // episodes stay shown with their information.
    const auto season = m_seasons.find(m_currentSeason);
    return season == m_seasons.end() ? QVariantList() : EpisodeRows::of(season->second, m_seasonInfo);
}

// Sets the episode information, moves the listed season to the selection and ends the loading flag
// in one step. It is called with nullopt after a failed or skipped fetch, which leaves every row
// with its fallback title.
void TvSerieDetailViewModel::applySeason(std::optional<TvShowSeasonInfo> season) {
    m_seasonInfo = std::move(season);
    m_currentSeason = m_selectedSeason;
    m_isLoadingNewEpisodes = false;
    emit seasonsChanged();
}

QCoro::Task<> TvSerieDetailViewModel::loadTvShow() {
    // A call while a load runs is ignored, as is a call before any store or source is set.
    if (isLoading() || !m_source) {
        co_return;
    }
    const auto guard = beginLoad();
    // Local copies of the source and the channel keep every request of this load on what was
    // current when it began, even if setSource is called during an await.
    const auto source = m_source;
    const auto channel = this->channel();
    setLoading(true);
    try {
        auto read = source->getEpisodes(channel.name);
        auto seasons = co_await std::move(read);
        if (!guard) {
            co_return;
        }
        m_seasons = std::move(seasons);
        // The first season in grouped order becomes both selected and listed, with no separate
        // season load; for example, groups for seasons 1 and 3 start on season 1. With no groups,
        // both keep their earlier values.
        if (!m_seasons.empty()) {
            // Set directly: the load fetches this season's information itself below.
            m_selectedSeason = m_seasons.begin()->first;
            m_currentSeason = m_selectedSeason;
        }
        emit seasonsChanged();

        auto fetch = source->getTvSerieInfo(channel);
        auto info = co_await std::move(fetch);
        if (!guard) {
            co_return;
        }
        m_info = std::move(info);
        emit stateChanged();

        // Counts as a season load, so a chooseSeason made during this fetch supersedes it and this
        // result is then dropped.
        const auto seasonGuard = m_seasonLoads.begin(this);
        const auto serieId = m_info->identifier;
        std::optional<TvShowSeasonInfo> seasonInfo;
        std::exception_ptr seasonError;
        // The season fetch's error is held rather than thrown at once. applySeason can then still
        // run with nullopt, ending the loading flag and syncing the listed season. After that the
        // error is rethrown, which skips the credits step and reaches the outer report.
        try {
            auto seasonFetch = source->getTvSerieSeasonInfo(channel, serieId, m_currentSeason);
            seasonInfo = co_await std::move(seasonFetch);
        } catch (...) {
            seasonError = std::current_exception();
        }
        if (!guard) {
            co_return;
        }
        if (seasonGuard) {
            applySeason(seasonInfo);
        }
        if (seasonError) {
            std::rethrow_exception(seasonError);
        }

        // Credits are looked up by the series identifier written as a decimal string.
        auto creditsFetch = source->getTvSerieCredits(QString::number(serieId));
        auto credits = co_await std::move(creditsFetch);
        if (!guard) {
            co_return;
        }
        m_credits = std::move(credits);
    } catch (...) {
        // A load that no longer applies neither reports nor finishes loading.
        if (!guard) {
            co_return;
        }
        reportFailure(std::current_exception(),
                      "loading tv show info and season for channel " + ScreenReporter::quoted(channel.name) +
                          ": ",
                      "body", sourceFile, __LINE__);
    }
    // Reached after success or after a reported failure; it counts as loaded whenever series
    // information is held, even if the season or credits step failed.
    finishLoading(m_info.has_value());
}

QCoro::Task<> TvSerieDetailViewModel::loadSeason(std::int64_t season) {
    // The season fetch needs the series identifier from m_info.
    if (!m_info || !m_source) {
        // Without series information there is nothing to fetch: the list follows the menu at once.
        applySeason(std::nullopt);
        co_return;
    }
    // Starting here supersedes every earlier season fetch, the series load's included, so only the
    // last chosen season's answer is applied.
    const auto guard = m_seasonLoads.begin(this);
    const auto source = m_source;
    const auto title = m_info->title;
    // If this load is superseded, the flag is cleared by the later load's applySeason, not by this
    // one.
    m_isLoadingNewEpisodes = true;
    emit seasonsChanged();
    std::optional<TvShowSeasonInfo> seasonInfo;
    try {
        auto fetch = source->getTvSerieSeasonInfo(channel(), m_info->identifier, season);
        seasonInfo = co_await std::move(fetch);
    } catch (...) {
        // Only the current load reports the failure; it then falls through to applySeason with
        // nullopt, so the list still moves to the chosen season, without episode information.
        if (guard.isCurrent()) {
            reportFailure(std::current_exception(),
                          "getting tv show season info for tv show " + ScreenReporter::quoted(title) + ":",
                          "seasonsPicker", sourceFile, __LINE__);
        }
    }
    // A later season load (or the series load's) owns the list now.
    if (!guard) {
        co_return;
    }
    applySeason(std::move(seasonInfo));
}

void TvSerieDetailViewModel::load() {
    // The task runs without being awaited; the guard checks inside it decide whether its results
    // still apply.
    loadTvShow();
}

void TvSerieDetailViewModel::chooseSeason(int season) {
    // Choosing the season already selected starts nothing, even while its load is still running.
    if (season == m_selectedSeason) {
        return;
    }
    m_selectedSeason = season;
    emit seasonsChanged();
    loadSeason(season);
}

void TvSerieDetailViewModel::playEpisode(const QVariant& episode) {
    // Only values that convert to Channel are forwarded as play actions; anything else is ignored.
    if (episode.canConvert<Channel>()) {
        emit actionRequested(episode, QStringLiteral("play"));
    }
}

bool TvSerieDetailViewModel::openTrailer() {
    // Opens the first video's web page; the result is false when there is no information, no
    // video, or open fails.
    return m_info && !m_info->videos.isEmpty() && open(ExternalLinks::webPage(m_info->videos.first()));
}
