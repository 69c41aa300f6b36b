/*
 * Writes the support-request body as one JSON object, with all four fields always written under
 * their own names and none left out.
 */
#include "backend/CreateJiraCustomerRequest.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

void CreateJiraCustomerRequest::encode(JsonObjectWriter& writer) const {
    writer.set("serviceDeskId", serviceDeskId);
    writer.set("requestTypeId", requestTypeId);
    writer.set("requestFieldValues", requestFieldValues);
    writer.set("raiseOnBehalfOf", raiseOnBehalfOf);
}

} // namespace TVKAPI
