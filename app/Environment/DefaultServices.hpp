#pragma once

#include "backend/ChannelService.hpp"
#include "backend/Credentials.hpp"
#include "backend/JiraService.hpp"
#include "backend/MovieService.hpp"
#include "backend/ProgrammeService.hpp"
#include "backend/ServiceConfiguration.hpp"
#include "backend/ServiceEnvironmentMapping.hpp"
#include "backend/ServiceMapping.hpp"
#include "backend/ShareService.hpp"
#include "parser/PlaylistRetriever.hpp"
#include "platform/http/HttpClient.hpp"

#include <memory>
#include <mutex>
#include <optional>

// The process's backend services, each built on first use, exactly once (also when first used from
// two threads at once), and then shared: one service environment, one endpoint table over it, and
// every service holding that very table. Thread-safe.
class DefaultServices {
public:
    using Lookup = TVKAPI::ServiceConfiguration::Lookup;

    // `settings` gives the service addresses and credentials (environment or settings file).
    explicit DefaultServices(Lookup settings,
                             const platform::http::HttpClient& client = platform::http::HttpClient::shared());

    std::shared_ptr<const TVKAPI::ServiceEnvironmentMapping> serviceEnvironmentMapping() const;
    std::shared_ptr<const TVKAPI::ServiceMapping> serviceMapping() const;
    std::shared_ptr<const TVKAPI::ChannelService> channelService() const;
    std::shared_ptr<const TVKAPI::MovieService> movieService() const;
    // defaultProgrammeService
    std::shared_ptr<const TVKAPI::ProgrammeService> programmeService() const;
    // defaultShareService
    std::shared_ptr<const TVKAPI::ShareService> shareService() const;
    // defaultJiraService
    std::shared_ptr<const TVKAPI::JiraService> jiraService() const;
    // defaultPlaylistRetriever: stateless, so made with the services and always the same.
    std::shared_ptr<const TVKParser::PlaylistRetriever> playlistRetriever() const {
        return m_playlistRetriever;
    }
    const TVKAPI::Credentials& credentials() const;

private:
    const TVKAPI::ServiceConfiguration& configuration() const;

    Lookup m_settings;
    const platform::http::HttpClient& m_client;
    mutable std::once_flag m_configurationOnce;
    mutable std::once_flag m_mappingOnce;
    mutable std::once_flag m_channelOnce;
    mutable std::once_flag m_movieOnce;
    mutable std::once_flag m_programmeOnce;
    mutable std::once_flag m_shareOnce;
    mutable std::once_flag m_jiraOnce;
    mutable std::optional<TVKAPI::ServiceConfiguration> m_configuration;
    mutable std::shared_ptr<const TVKAPI::ServiceMapping> m_mapping;
    mutable std::shared_ptr<const TVKAPI::ChannelService> m_channelService;
    mutable std::shared_ptr<const TVKAPI::MovieService> m_movieService;
    mutable std::shared_ptr<const TVKAPI::ProgrammeService> m_programmeService;
    mutable std::shared_ptr<const TVKAPI::ShareService> m_shareService;
    mutable std::shared_ptr<const TVKAPI::JiraService> m_jiraService;
    std::shared_ptr<const TVKParser::PlaylistRetriever> m_playlistRetriever;
};
