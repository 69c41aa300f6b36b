#pragma once

#include "app/Environment/AppStores.hpp"
#include "app/Environment/ChannelServiceKey.hpp"
#include "app/Environment/DefaultServices.hpp"
#include "app/Environment/ModalCloserKey.hpp"
#include "app/Environment/MovieServiceKey.hpp"
#include "app/Environment/ServiceEnvironmentMappingKey.hpp"
#include "app/Environment/ServiceMappingKey.hpp"
#include "app/OpenIssueHelper.hpp"
#include "app/ProgrammeUpdater.hpp"
#include "app/Stores/AuthenticationStore.hpp"
#include "app/Stores/ChannelImageStore.hpp"
#include "app/Stores/ChannelsStore.hpp"
#include "app/Stores/HomeStore.hpp"
#include "app/Stores/MovieInfoStore.hpp"
#include "app/Stores/PlaylistStore.hpp"
#include "app/Stores/ProgrammesStore.hpp"
#include "app/Stores/RecommendationStore.hpp"
#include "app/Stores/SectionsStore.hpp"
#include "app/Stores/SettingsStore.hpp"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

class QQmlEngine;
class QJSEngine;
class ScreenReporter;
class AsyncBackend;
namespace platform::nowplaying {
class NowPlayingCenter;
}
namespace platform::calendar {
class Calendar;
}
namespace platform::web {
class WebPageOpener;
}
namespace platform::appearance {
class ColorSchemeSource;
}

// What the screens reach: the stores, the service values and the modal closer. A value that
// nobody wrote reads as its key's default. One per engine, made by the app before its QML loads.
// Main thread only.
class AppEnvironment : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(HomeStore* homeStore READ homeStore CONSTANT)
    Q_PROPERTY(PlaylistStore* playlistStore READ playlistStore CONSTANT)
    Q_PROPERTY(SectionsStore* sectionStore READ sectionStore CONSTANT)
    Q_PROPERTY(AuthenticationStore* authStore READ authStore CONSTANT)
    Q_PROPERTY(OpenIssueHelper* issueHelper READ issueHelper CONSTANT)
    Q_PROPERTY(SettingsStore* settingsStore READ settingsStore CONSTANT)
    Q_PROPERTY(ChannelsStore* channelsStore READ channelsStore CONSTANT)
    Q_PROPERTY(ProgrammesStore* programmesStore READ programmesStore CONSTANT)
    Q_PROPERTY(RecommendationStore* recommStore READ recommStore CONSTANT)
    Q_PROPERTY(MovieInfoStore* movieInfoStore READ movieInfoStore CONSTANT)
    Q_PROPERTY(ProgrammeUpdater* programmeUpdater READ programmeUpdater CONSTANT)
    Q_PROPERTY(ChannelImageStore* channelImageStore READ channelImageStore CONSTANT)
    Q_PROPERTY(bool modalCloser READ modalCloser WRITE setModalCloser NOTIFY modalCloserChanged)
    Q_PROPERTY(ColorScheme colorScheme READ colorScheme NOTIFY colorSchemeChanged)
public:
    // The desktop's colour scheme, which the app's windows follow; with no preference they keep the
    // platform's palette.
    enum class ColorScheme { NoPreference, Dark, Light };
    Q_ENUM(ColorScheme)

    AppEnvironment(const DefaultServices& defaults, AppStores stores, QObject* parent = nullptr);

    // Puts the environment where the engine's singleton lookup finds it, and gives the engine's
    // windows the desktop's keys (KeyboardNavigation).
    static void attach(QQmlEngine& engine, AppEnvironment& environment);
    static AppEnvironment* create(QQmlEngine* engine, QJSEngine* scriptEngine);
    // The environment attached to the engine; null when there is none (or no engine).
    static AppEnvironment* of(QQmlEngine* engine);

    HomeStore* homeStore() const { return m_stores.homeStore; }
    PlaylistStore* playlistStore() const { return m_stores.playlistStore; }
    SectionsStore* sectionStore() const { return m_stores.sectionStore; }
    AuthenticationStore* authStore() const { return m_stores.authStore; }
    OpenIssueHelper* issueHelper() const { return m_stores.issueHelper; }
    SettingsStore* settingsStore() const { return m_stores.settingsStore; }
    ChannelsStore* channelsStore() const { return m_stores.channelsStore; }
    ProgrammesStore* programmesStore() const { return m_stores.programmesStore; }
    RecommendationStore* recommStore() const { return m_stores.recommStore; }
    MovieInfoStore* movieInfoStore() const { return m_stores.movieInfoStore; }
    ProgrammeUpdater* programmeUpdater() const { return m_stores.programmeUpdater; }
    ChannelImageStore* channelImageStore() const { return m_stores.channelImageStore; }
    const AppStores& stores() const noexcept { return m_stores; }

    ServiceMappingKey::Value serviceMapping() const;
    void setServiceMapping(ServiceMappingKey::Value value);
    ServiceEnvironmentMappingKey::Value serviceEnvironmentMapping() const;
    void setServiceEnvironmentMapping(ServiceEnvironmentMappingKey::Value value);
    ChannelServiceKey::Value channelService() const;
    void setChannelService(ChannelServiceKey::Value value);
    MovieServiceKey::Value movieService() const;
    void setMovieService(MovieServiceKey::Value value);

    // The services' credentials and addresses, as the app was configured.
    const DefaultServices& defaultServices() const noexcept { return m_defaults; }
    // Where screens run their blocking backend calls; null until the app sets it.
    AsyncBackend* backend() const noexcept { return m_backend; }
    void setBackend(AsyncBackend* backend) noexcept { m_backend = backend; }
    // How screens report and log their failures; null until the app sets it.
    const ScreenReporter* screenReporter() const noexcept { return m_screenReporter; }
    void setScreenReporter(const ScreenReporter* reporter) noexcept { m_screenReporter = reporter; }
    // The system's now-playing information and remote commands; null until the app sets it.
    platform::nowplaying::NowPlayingCenter* nowPlayingCenter() const noexcept { return m_nowPlayingCenter; }
    void setNowPlayingCenter(platform::nowplaying::NowPlayingCenter* center) noexcept {
        m_nowPlayingCenter = center;
    }

    // The app's calendar of reminders; null until the app sets it.
    platform::calendar::Calendar* calendar() const noexcept { return m_calendar; }
    void setCalendar(platform::calendar::Calendar* calendar) noexcept { m_calendar = calendar; }

    // How screens open web pages outside the app; null until the app sets it.
    platform::web::WebPageOpener* webPageOpener() const noexcept { return m_webPageOpener; }
    void setWebPageOpener(platform::web::WebPageOpener* opener) noexcept { m_webPageOpener = opener; }

    ColorScheme colorScheme() const;
    // Where the desktop's colour scheme comes from; none is no preference. The source outlives the
    // environment or is replaced first.
    void setColorSchemeSource(platform::appearance::ColorSchemeSource* source);

    bool modalCloser() const { return m_modalCloser; }
    void setModalCloser(bool value);
    // Closes every presented screen that listens.
    Q_INVOKABLE void toggleModalCloser() { setModalCloser(!m_modalCloser); }

signals:
    void modalCloserChanged();
    void colorSchemeChanged();

private:
    const DefaultServices& m_defaults;
    AppStores m_stores;
    std::optional<ServiceMappingKey::Value> m_serviceMapping;
    std::optional<ServiceEnvironmentMappingKey::Value> m_serviceEnvironmentMapping;
    std::optional<ChannelServiceKey::Value> m_channelService;
    std::optional<MovieServiceKey::Value> m_movieService;
    bool m_modalCloser = ModalCloserKey::defaultValue;
    const ScreenReporter* m_screenReporter = nullptr;
    AsyncBackend* m_backend = nullptr;
    platform::nowplaying::NowPlayingCenter* m_nowPlayingCenter = nullptr;
    platform::calendar::Calendar* m_calendar = nullptr;
    platform::web::WebPageOpener* m_webPageOpener = nullptr;
    QPointer<platform::appearance::ColorSchemeSource> m_colorSchemeSource;
};
