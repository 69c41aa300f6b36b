/*
 * Builds the connection shared by the remote services and rejects a missing endpoint table at
 * construction, so mapping() can dereference it later without a check.
 */
#include "backend/RemoteServiceConnection.hpp"

#include <stdexcept>

namespace TVKAPI {

RemoteServiceConnection::RemoteServiceConnection(std::shared_ptr<const ServiceMapping> mapping,
                                                 Credentials credentials,
                                                 const platform::http::HttpClient& client)
    : m_mapping(std::move(mapping))
    , m_credentials(std::move(credentials))
    , m_client(client) {
    // Checks the member after the move, since the parameter is empty by then.
    if (!m_mapping) {
        throw std::invalid_argument("a service needs an endpoint table");
    }
}

} // namespace TVKAPI
