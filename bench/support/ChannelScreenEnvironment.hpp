#pragma once

// What the channel screens of a benchmark need from the app: the channels store over the database,
// an authentication store that asks nobody, and the app's environment of them. Made before the
// engine it is attached to, so that it outlives the engine.

#include "app/Async/AsyncDatabase.hpp"
#include "app/Environment/AppEnvironment.hpp"
#include "app/Environment/DefaultServices.hpp"
#include "app/Stores/AuthenticationStore.hpp"
#include "app/Stores/ChannelsStore.hpp"
#include "platform/auth/ScriptedAuthenticator.hpp"
#include "platform/crash/RecordingCrashReporter.hpp"
#include "platform/logging/ErrorReporter.hpp"
#include "platform/logging/LogCenter.hpp"

#include <QQmlEngine>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace benchsupport {

class ChannelScreenEnvironment {
public:
    explicit ChannelScreenEnvironment(AsyncDatabase& database)
        : m_channelsStore(database, nullptr)
        , m_environment(m_defaults, storesOf(m_channelsStore, m_authStore)) {}
    ChannelScreenEnvironment(const ChannelScreenEnvironment&) = delete;
    ChannelScreenEnvironment& operator=(const ChannelScreenEnvironment&) = delete;

    // The app's modules and this environment, for the engine's screens.
    void attach(QQmlEngine& engine) {
        engine.addImportPath(QStringLiteral("qrc:/"));
        AppEnvironment::attach(engine, m_environment);
    }

private:
    static AppStores storesOf(ChannelsStore& channels, AuthenticationStore& auth) {
        AppStores stores;
        stores.channelsStore = &channels;
        stores.authStore = &auth;
        return stores;
    }

    platform::logging::LogCenter m_log;
    platform::crash::RecordingCrashReporter m_crashReporter;
    platform::logging::ErrorReporter m_errorReporter{m_log, m_crashReporter};
    AuthenticationStore m_authStore{std::make_shared<platform::auth::ScriptedAuthenticator>(), m_log,
                                    m_errorReporter};
    ChannelsStore m_channelsStore;
    DefaultServices m_defaults{[](std::string_view) {
        return std::optional<std::string>{};
    }};
    AppEnvironment m_environment;
};

} // namespace benchsupport
