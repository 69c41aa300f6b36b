#pragma once

#include "backend/Credentials.hpp"
#include "backend/ProgrammeService.hpp"
#include "backend/RemoteServiceConnection.hpp"
#include "backend/ServiceMapping.hpp"
#include "platform/http/HttpClient.hpp"

#include <memory>

namespace TVKAPI {

// The guide over HTTP: every call is one JSON request (reads are POSTs, the registration a PUT)
// whose answer is read whatever its status. Thread-safe; keeps nothing between calls.
class RemoteProgrammeService final : public ProgrammeService {
public:
    RemoteProgrammeService(std::shared_ptr<const ServiceMapping> mapping, Credentials credentials,
                           const platform::http::HttpClient& client = platform::http::HttpClient::shared());

    std::vector<Programme>
    getProgrammesByChannel(const GetProgrammesByChannelRequest& request,
                           const platform::http::CancellationToken& cancellation = {}) const override;
    std::vector<Programme>
    getProgrammesByChannels(const GetProgrammesByChannelsRequest& request,
                            const platform::http::CancellationToken& cancellation = {}) const override;
    CustomEPG createCustomEPGEntry(const CreateCustomEPGEntryRequest& request,
                                   const platform::http::CancellationToken& cancellation = {}) const override;

    const ServiceMapping& mapping() const noexcept { return m_connection.mapping(); }

private:
    RemoteServiceConnection m_connection;
};

} // namespace TVKAPI
