/*
 * Maps the tracker's answer to and from JSON; a missing key throws keyNotFound and a null one
 * valueNotFound, issueId checked first.
 */
#include "backend/OpenIssueResponse.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

OpenIssueResponse OpenIssueResponse::decode(const JsonObjectReader& reader) {
    OpenIssueResponse record;
    record.issueId = reader.required<std::string>("issueId");
    record.issueKey = reader.required<std::string>("issueKey");
    return record;
}

void OpenIssueResponse::encode(JsonObjectWriter& writer) const {
    writer.set("issueId", issueId);
    writer.set("issueKey", issueKey);
}

} // namespace TVKAPI
