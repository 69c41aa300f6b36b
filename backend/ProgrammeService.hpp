#pragma once

#include "backend/CreateCustomEPGEntryRequest.hpp"
#include "backend/CustomEPG.hpp"
#include "backend/GetProgrammesByChannelRequest.hpp"
#include "backend/GetProgrammesByChannelsRequest.hpp"
#include "backend/Programme.hpp"
#include "platform/http/CancellationToken.hpp"

#include <vector>

namespace TVKAPI {

// Guide programmes from the backend. Calls block the calling thread; they fail with
// platform::http::HttpError (which may carry an APIError), and with HttpError(cancelled) when
// `cancellation` fires.
class ProgrammeService {
public:
    virtual ~ProgrammeService() = default;

    virtual std::vector<Programme>
    getProgrammesByChannel(const GetProgrammesByChannelRequest& request,
                           const platform::http::CancellationToken& cancellation = {}) const = 0;
    virtual std::vector<Programme>
    getProgrammesByChannels(const GetProgrammesByChannelsRequest& request,
                            const platform::http::CancellationToken& cancellation = {}) const = 0;
    virtual CustomEPG
    createCustomEPGEntry(const CreateCustomEPGEntryRequest& request,
                         const platform::http::CancellationToken& cancellation = {}) const = 0;
};

} // namespace TVKAPI
