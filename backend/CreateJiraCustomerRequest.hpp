#pragma once

#include "backend/JsonCodingFwd.hpp"
#include "backend/RequestFieldValues.hpp"

#include <string>

namespace TVKAPI {

// The body that creates a support request on the tracker (RemoteJiraService's wire form).
struct CreateJiraCustomerRequest {
    std::string serviceDeskId;
    std::string requestTypeId;
    RequestFieldValues requestFieldValues;
    std::string raiseOnBehalfOf;

    void encode(JsonObjectWriter& writer) const;

    bool operator==(const CreateJiraCustomerRequest&) const = default;
};

} // namespace TVKAPI
