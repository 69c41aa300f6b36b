/*
 * Declares the per-operation address table that the remote services read on every call. Each
 * getter returns a whole URL except serviceDeskId, which RemoteJiraService puts both into a JSON
 * body and into an address.
 */
#pragma once

#include <string>

namespace TVKAPI {

// The full address of every operation of the two services, plus the service-desk number.
class ServiceMapping {
public:
    virtual ~ServiceMapping() = default;

    virtual std::string programmesURL() const = 0;
    virtual std::string programmesByChannelsURL() const = 0;
    virtual std::string piconsURL() const = 0;
    virtual std::string movieURL() const = 0;
    virtual std::string moviePosterURL() const = 0;
    virtual std::string movieCreditsURL() const = 0;
    virtual std::string tvSeriesURL() const = 0;
    virtual std::string tvSeriesPosterURL() const = 0;
    virtual std::string tvSeriesCreditsURL() const = 0;
    virtual std::string shareFileURL() const = 0;
    virtual std::string shareRetrieveURL() const = 0;
    // RemoteJiraService posts the create body to this address unchanged.
    virtual std::string createJiraCustomerRequest() const = 0;
    // Used as a prefix: the desk id and "/attachTemporaryFile" are appended to it.
    virtual std::string attachJiraTemporaryFile() const = 0;
    // Used as a base: the encoded issue id and "/attachment" are appended to it.
    virtual std::string createJiraAttachment() const = 0;
    virtual std::string serviceDeskId() const = 0;
};

} // namespace TVKAPI
