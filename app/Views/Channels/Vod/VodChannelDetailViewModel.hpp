#pragma once

#include "app/Models/Channel.hpp"
#include "app/Models/Credits.hpp"
#include "app/Models/MovieInfo.hpp"
#include "app/Stores/MovieInfoStore.hpp"
#include "app/Stores/RecommendationStore.hpp"
#include "app/Views/Channels/Details/ChannelDetailViewModel.hpp"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

// The film screen: the film's information and credits, films of its section, outside pages, and
// play and favourite handed to the presenter through `actionRequested`. The star shows the screen's
// own mark at once and then the mark the presenter stored (`favouriteStored`). Main thread only.
class VodChannelDetailViewModel : public ChannelDetailViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MovieInfoStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(RecommendationStore* recommendationEngine READ recommendationEngine WRITE
                   setRecommendationEngine NOTIFY storeChanged)
    Q_PROPERTY(bool hasMovieInfo READ hasMovieInfo NOTIFY stateChanged)
    // The genres, vote and runtime lines that apply, in that order.
    Q_PROPERTY(QStringList infoLines READ infoLines NOTIFY stateChanged)
    // The overview, or "Content not found".
    Q_PROPERTY(QString overview READ overview NOTIFY stateChanged)
    Q_PROPERTY(QString backdropUrl READ backdropUrl NOTIFY stateChanged)
    Q_PROPERTY(bool showsImdb READ showsImdb NOTIFY stateChanged)
    Q_PROPERTY(bool showsTrailer READ showsTrailer NOTIFY stateChanged)
    Q_PROPERTY(bool showsGallery READ showsGallery NOTIFY stateChanged)
    Q_PROPERTY(QVariantList galleryItems READ galleryItems NOTIFY stateChanged)
    Q_PROPERTY(bool hasCredits READ hasCredits NOTIFY stateChanged)
    Q_PROPERTY(QVariantList credits READ credits NOTIFY stateChanged)
    // Channel values of the recommended films.
    Q_PROPERTY(QVariantList recommendedMovies READ recommendedMovies NOTIFY recommendationsChanged)
public:
    static constexpr const char* sourceFile = "Views/Channels/Vod/VodChannelDetailView";
    static constexpr std::int64_t recommendationLimit = 7;

    explicit VodChannelDetailViewModel(QObject* parent = nullptr);

    MovieInfoStore* store() const { return m_store; }
    void setStore(MovieInfoStore* store);
    RecommendationStore* recommendationEngine() const { return m_recommendations; }
    void setRecommendationEngine(RecommendationStore* store);

    const std::optional<MovieInfo>& movieInfo() const noexcept { return m_movieInfo; }
    bool hasMovieInfo() const noexcept { return m_movieInfo.has_value(); }
    QStringList infoLines() const;
    QString overview() const;
    QString backdropUrl() const;
    bool showsImdb() const;
    bool showsTrailer() const;
    bool showsGallery() const;
    QVariantList galleryItems() const;
    bool hasCredits() const noexcept { return m_credits.has_value(); }
    QVariantList credits() const;
    const std::vector<Channel>& recommendations() const noexcept { return m_recommended; }
    QVariantList recommendedMovies() const;

    QCoro::Task<> loadMovie();
    QCoro::Task<> loadRecommendations();
    Q_INVOKABLE void load();
    Q_INVOKABLE void reloadRecommendations();

    Q_INVOKABLE void play();
    // Opens the page in the desktop's browser when it is a web page; false otherwise.
    Q_INVOKABLE bool openImdb();
    Q_INVOKABLE bool openTrailer();

signals:
    void storeChanged();
    void recommendationsChanged();

private:
    QPointer<MovieInfoStore> m_store;
    QPointer<RecommendationStore> m_recommendations;
    std::optional<MovieInfo> m_movieInfo;
    std::optional<Credits> m_credits;
    std::vector<Channel> m_recommended;
};
