/*
 * Drives the film screen. loadMovie fetches the film information and then its credits from the
 * MovieInfoStore. loadRecommendations separately fetches up to recommendationLimit channels from
 * the RecommendationStore, once film information is held. Both stores are held through QPointer
 * and checked before use. The getters derive the view's texts and flags from whatever information
 * has arrived.
 */
#include "app/Views/Channels/Vod/VodChannelDetailViewModel.hpp"

#include "app/Views/Channels/Details/CreditsItems.hpp"
#include "app/Views/Channels/Details/DetailTexts.hpp"
#include "app/Views/Channels/Details/ExternalLinks.hpp"
#include "app/Views/Channels/Details/GalleryItem.hpp"

#include <QCoreApplication>
#include <stdexcept>

VodChannelDetailViewModel::VodChannelDetailViewModel(QObject* parent)
    : ChannelDetailViewModel(parent) {}

void VodChannelDetailViewModel::setStore(MovieInfoStore* store) {
    if (store == m_store) {
        return;
    }
    m_store = store;
    emit storeChanged();
}

void VodChannelDetailViewModel::setRecommendationEngine(RecommendationStore* store) {
    if (store == m_recommendations) {
        return;
    }
    // Both setters emit storeChanged, the one notify signal shared by the two store properties.
    m_recommendations = store;
    emit storeChanged();
}

QStringList VodChannelDetailViewModel::infoLines() const {
    // With no information there are no lines; otherwise genres, vote and runtime follow in that
    // order. The genres and runtime lines are left out when their text is empty, so a film with
    // neither gives only the vote line.
    if (!m_movieInfo) {
        return {};
    }
    QStringList lines;
    if (const auto genres = DetailTexts::genres(m_movieInfo->genres); !genres.isEmpty()) {
        lines.append(genres);
    }
    lines.append(DetailTexts::vote(m_movieInfo->voteAverage));
    if (const auto runtime = DetailTexts::runtime(m_movieInfo->runtime); !runtime.isEmpty()) {
        lines.append(runtime);
    }
    return lines;
}

QString VodChannelDetailViewModel::overview() const {
    if (m_movieInfo && m_movieInfo->overview) {
        return *m_movieInfo->overview;
    }
    return QCoreApplication::translate("VodChannelDetailView", "Content not found");
}

QString VodChannelDetailViewModel::backdropUrl() const {
    return m_movieInfo && !m_movieInfo->backdrops.isEmpty() ? m_movieInfo->backdrops.first() : QString();
}

bool VodChannelDetailViewModel::showsImdb() const {
    return m_movieInfo && m_movieInfo->imdbId.has_value();
}

bool VodChannelDetailViewModel::showsTrailer() const {
    return m_movieInfo && !m_movieInfo->videos.isEmpty();
}

bool VodChannelDetailViewModel::showsGallery() const {
    return m_movieInfo && !m_movieInfo->images.isEmpty();
}

QVariantList VodChannelDetailViewModel::galleryItems() const {
    // Without information the gallery still comes from detailGroups over empty lists, not from an
    // empty list.
    return m_movieInfo ? GalleryItem::detailGroups(m_movieInfo->images, m_movieInfo->backdrops)
                       : GalleryItem::detailGroups({}, {});
}

QVariantList VodChannelDetailViewModel::credits() const {
    return m_credits ? CreditsItems::of(*m_credits) : QVariantList();
}

QVariantList VodChannelDetailViewModel::recommendedMovies() const {
    QVariantList list;
    // Each recommended channel is wrapped as a QVariant for QML.
    for (const auto& film : m_recommended) {
        list.append(QVariant::fromValue(film));
    }
    return list;
}

QCoro::Task<> VodChannelDetailViewModel::loadMovie() {
    // Ignored while a load runs or when no store is set.
    if (isLoading() || !m_store) {
        co_return;
    }
    const auto guard = beginLoad();
    setLoading(true);
    const auto channel = this->channel();
    try {
        auto info = m_store->getMovieInfo(channel);
        auto movieInfo = co_await std::move(info);
        if (!guard) {
            co_return;
        }
        m_movieInfo = std::move(movieInfo);
        // The store can be destroyed during the await; this throw turns that into a reported
        // failure before the credits call.
        if (!m_store) {
            throw std::runtime_error("no store");
        }
        // Credits are looked up by the film identifier written as a decimal string.
        auto read = m_store->getMovieCredits(QString::number(m_movieInfo->identifier));
        auto credits = co_await std::move(read);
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
                      "getting movie info and credits for channel " + ScreenReporter::quoted(channel.name) +
                          ": ",
                      "body", sourceFile, __LINE__);
    }
    // It counts as loaded whenever film information is held, so a credits failure after the
    // information arrived still finishes as loaded.
    finishLoading(m_movieInfo.has_value());
}

QCoro::Task<> VodChannelDetailViewModel::loadRecommendations() {
    // Needs the film information that loadMovie sets, so it does nothing before that or without an
    // engine.
    if (!m_movieInfo || !m_recommendations) {
        co_return;
    }
    const auto guard = beginAction();
    const auto title = m_movieInfo->title;
    try {
        auto read = m_recommendations->getRecommendations(channel(), recommendationLimit);
        auto films = co_await std::move(read);
        if (!guard) {
            co_return;
        }
        m_recommended = std::move(films);
        emit recommendationsChanged();
    } catch (...) {
        // A failed fetch keeps the previous recommendations; the failure is reported only while
        // the guard is alive.
        if (guard.isAlive()) {
            reportFailure(std::current_exception(),
                          "getting recommedations for movie " + ScreenReporter::quoted(title) + ": ", "body",
                          sourceFile, __LINE__);
        }
    }
}

void VodChannelDetailViewModel::load() {
    loadMovie();
}

void VodChannelDetailViewModel::reloadRecommendations() {
    loadRecommendations();
}

void VodChannelDetailViewModel::play() {
    // Plays the screen's own channel.
    emit actionRequested(QVariant::fromValue(channel()), QStringLiteral("play"));
}

bool VodChannelDetailViewModel::openImdb() {
    // The optional imdbId is passed on as it is; what an empty id gives rests on imdbTitlePage and
    // open.
    return m_movieInfo && open(ExternalLinks::imdbTitlePage(m_movieInfo->imdbId));
}

bool VodChannelDetailViewModel::openTrailer() {
    return m_movieInfo && !m_movieInfo->videos.isEmpty() &&
           open(ExternalLinks::webPage(m_movieInfo->videos.first()));
}
