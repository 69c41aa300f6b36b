/*
 * Holds the stores and service values that screens reach, and binds one instance to a QML engine
 * through a dynamic property that create(), the QML singleton factory, reads back. A service
 * getter returns the value set, or the key's default from DefaultServices when none was set. The
 * colour scheme is derived from an optional source tracked by QPointer, so a destroyed source
 * reads as no preference.
 */
#include "app/Environment/AppEnvironment.hpp"

#include "app/Views/Keys/KeyboardNavigation.hpp"
#include "platform/appearance/ColorSchemeSource.hpp"

#include <QQmlEngine>

namespace {
constexpr const char* engineProperty = "talovenAppEnvironment";
}

AppEnvironment::AppEnvironment(const DefaultServices& defaults, AppStores stores, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_stores(stores) {}

void AppEnvironment::attach(QQmlEngine& engine, AppEnvironment& environment) {
    // of() reads this property back; it holds a plain pointer, so the environment must outlive the
    // engine's use of it.
    engine.setProperty(engineProperty, QVariant::fromValue(&environment));
    // Every window of the app follows the desktop's keys, whatever screen it shows.
    KeyboardNavigation::install(engine);
}

AppEnvironment* AppEnvironment::create(QQmlEngine* engine, QJSEngine*) {
    auto* environment = of(engine);
    if (environment) {
        // The app owns the environment, so the JavaScript engine is told not to delete it when it
        // collects the singleton.
        QJSEngine::setObjectOwnership(environment, QJSEngine::CppOwnership);
    }
    return environment;
}

AppEnvironment* AppEnvironment::of(QQmlEngine* engine) {
    return engine ? engine->property(engineProperty).value<AppEnvironment*>() : nullptr;
}

ServiceMappingKey::Value AppEnvironment::serviceMapping() const {
    // Nothing is cached here: without a set value, each read asks DefaultServices, which builds
    // the service only once.
    return m_serviceMapping ? *m_serviceMapping : ServiceMappingKey::defaultValue(m_defaults);
}

void AppEnvironment::setServiceMapping(ServiceMappingKey::Value value) {
    m_serviceMapping = std::move(value);
}

ServiceEnvironmentMappingKey::Value AppEnvironment::serviceEnvironmentMapping() const {
    return m_serviceEnvironmentMapping ? *m_serviceEnvironmentMapping
                                       : ServiceEnvironmentMappingKey::defaultValue(m_defaults);
}

void AppEnvironment::setServiceEnvironmentMapping(ServiceEnvironmentMappingKey::Value value) {
    m_serviceEnvironmentMapping = std::move(value);
}

ChannelServiceKey::Value AppEnvironment::channelService() const {
    return m_channelService ? *m_channelService : ChannelServiceKey::defaultValue(m_defaults);
}

void AppEnvironment::setChannelService(ChannelServiceKey::Value value) {
    m_channelService = std::move(value);
}

MovieServiceKey::Value AppEnvironment::movieService() const {
    return m_movieService ? *m_movieService : MovieServiceKey::defaultValue(m_defaults);
}

void AppEnvironment::setMovieService(MovieServiceKey::Value value) {
    m_movieService = std::move(value);
}

void AppEnvironment::setModalCloser(bool value) {
    // Equal values emit nothing, so bindings on modalCloser re-evaluate only on a real change.
    if (value == m_modalCloser) {
        return;
    }
    m_modalCloser = value;
    emit modalCloserChanged();
}

AppEnvironment::ColorScheme AppEnvironment::colorScheme() const {
    if (!m_colorSchemeSource) {
        return ColorScheme::NoPreference;
    }
    switch (m_colorSchemeSource->colorScheme()) {
    case platform::appearance::ColorScheme::dark:
        return ColorScheme::Dark;
    case platform::appearance::ColorScheme::light:
        return ColorScheme::Light;
    case platform::appearance::ColorScheme::noPreference:
        break;
    }
    return ColorScheme::NoPreference;
}

void AppEnvironment::setColorSchemeSource(platform::appearance::ColorSchemeSource* source) {
    if (source == m_colorSchemeSource) {
        return;
    }
    // Compared after the swap, so a change of source that keeps the scheme, say dark to dark,
    // emits nothing, while dark to none emits once.
    const auto before = colorScheme();
    if (m_colorSchemeSource) {
        // Without this, the old source's changes would still reach colorSchemeChanged after it was
        // replaced.
        disconnect(m_colorSchemeSource, nullptr, this, nullptr);
    }
    m_colorSchemeSource = source;
    if (source) {
        connect(source, &platform::appearance::ColorSchemeSource::colorSchemeChanged, this,
                &AppEnvironment::colorSchemeChanged);
    }
    if (colorScheme() != before) {
        emit colorSchemeChanged();
    }
}
