/*
 * Builds the backend services lazily: each getter runs its builder once under its own once_flag
 * and then returns the stored pointer. The configuration is parsed from the settings lookup first,
 * and the endpoint table is built from its environment mapping. Every service takes that table,
 * the credentials and the HTTP client. Building a service therefore nests calls through the
 * mapping and configuration flags, which are distinct, so the nesting cannot deadlock.
 */
#include "app/Environment/DefaultServices.hpp"

#include "backend/APIServiceMapping.hpp"
#include "backend/RemoteChannelService.hpp"
#include "backend/RemoteJiraService.hpp"
#include "backend/RemoteMovieService.hpp"
#include "backend/RemoteProgrammeService.hpp"
#include "backend/RemoteShareService.hpp"
#include "parser/URLSessionPlaylistRetriever.hpp"

// The client is kept by reference and must outlive this object and every service built on it.
DefaultServices::DefaultServices(Lookup settings, const platform::http::HttpClient& client)
    : m_settings(std::move(settings))
    , m_client(client)
    , m_playlistRetriever(std::make_shared<const TVKParser::URLSessionPlaylistRetriever>()) {}

const TVKAPI::ServiceConfiguration& DefaultServices::configuration() const {
    std::call_once(m_configurationOnce,
                   [this] { m_configuration = TVKAPI::ServiceConfiguration::fromSettings(m_settings); });
    // If fromSettings throws, call_once leaves the flag unset, the exception reaches the caller,
    // and the next call tries again.
    return *m_configuration;
}

std::shared_ptr<const TVKAPI::ServiceEnvironmentMapping> DefaultServices::serviceEnvironmentMapping() const {
    return configuration().environment;
}

const TVKAPI::Credentials& DefaultServices::credentials() const {
    return configuration().credentials;
}

std::shared_ptr<const TVKAPI::ServiceMapping> DefaultServices::serviceMapping() const {
    std::call_once(m_mappingOnce, [this] {
        // Built from the environment mapping of the configuration parsed once above, so every
        // service shares this one table.
        m_mapping = std::make_shared<const TVKAPI::APIServiceMapping>(*serviceEnvironmentMapping());
    });
    return m_mapping;
}

std::shared_ptr<const TVKAPI::MovieService> DefaultServices::movieService() const {
    std::call_once(m_movieOnce, [this] {
        m_movieService =
            std::make_shared<const TVKAPI::RemoteMovieService>(serviceMapping(), credentials(), m_client);
    });
    return m_movieService;
}

std::shared_ptr<const TVKAPI::ProgrammeService> DefaultServices::programmeService() const {
    std::call_once(m_programmeOnce, [this] {
        m_programmeService =
            std::make_shared<const TVKAPI::RemoteProgrammeService>(serviceMapping(), credentials(), m_client);
    });
    return m_programmeService;
}

std::shared_ptr<const TVKAPI::ChannelService> DefaultServices::channelService() const {
    std::call_once(m_channelOnce, [this] {
        m_channelService =
            std::make_shared<const TVKAPI::RemoteChannelService>(serviceMapping(), credentials(), m_client);
    });
    return m_channelService;
}

std::shared_ptr<const TVKAPI::ShareService> DefaultServices::shareService() const {
    std::call_once(m_shareOnce, [this] {
        m_shareService =
            std::make_shared<const TVKAPI::RemoteShareService>(serviceMapping(), credentials(), m_client);
    });
    return m_shareService;
}

std::shared_ptr<const TVKAPI::JiraService> DefaultServices::jiraService() const {
    std::call_once(m_jiraOnce, [this] {
        m_jiraService =
            std::make_shared<const TVKAPI::RemoteJiraService>(serviceMapping(), credentials(), m_client);
    });
    return m_jiraService;
}
