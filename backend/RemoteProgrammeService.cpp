/*
 * Passes guide queries to the backend, each as one sendJson call on the shared connection, with
 * the request object as the JSON body. The answer type is fixed per method: a list of programmes
 * for both reads, a CustomEPG for the registration.
 */
#include "backend/RemoteProgrammeService.hpp"

#include "backend/JsonRequest.hpp"

#include <utility>

namespace TVKAPI {

using platform::http::HttpMethod;

RemoteProgrammeService::RemoteProgrammeService(std::shared_ptr<const ServiceMapping> mapping,
                                               Credentials credentials,
                                               const platform::http::HttpClient& client)
    : m_connection(std::move(mapping), std::move(credentials), client) {}

std::vector<Programme>
RemoteProgrammeService::getProgrammesByChannel(const GetProgrammesByChannelRequest& request,
                                               const platform::http::CancellationToken& cancellation) const {
    // Same address as createCustomEPGEntry; only the method (POST here, PUT there) tells the
    // backend which operation is meant.
    return m_connection.sendJson<std::vector<Programme>>(HttpMethod::post, mapping().programmesURL(), request,
                                                         cancellation);
}

std::vector<Programme>
RemoteProgrammeService::getProgrammesByChannels(const GetProgrammesByChannelsRequest& request,
                                                const platform::http::CancellationToken& cancellation) const {
    // Takes a multi-channel request at its own address, with the same answer shape as the
    // single-channel read.
    return m_connection.sendJson<std::vector<Programme>>(
        HttpMethod::post, mapping().programmesByChannelsURL(), request, cancellation);
}

CustomEPG
RemoteProgrammeService::createCustomEPGEntry(const CreateCustomEPGEntryRequest& request,
                                             const platform::http::CancellationToken& cancellation) const {
    // PUT on programmesURL registers the entry; the answer is read as the stored CustomEPG.
    return m_connection.sendJson<CustomEPG>(HttpMethod::put, mapping().programmesURL(), request,
                                            cancellation);
}

} // namespace TVKAPI
