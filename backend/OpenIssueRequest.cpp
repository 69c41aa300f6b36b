/*
 * Maps a support request to and from JSON with all five keys required; encoding always writes
 * every key.
 */
#include "backend/OpenIssueRequest.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

OpenIssueRequest OpenIssueRequest::decode(const JsonObjectReader& reader) {
    OpenIssueRequest record;
    record.email = reader.required<std::string>("email");
    record.summary = reader.required<std::string>("summary");
    record.description = reader.required<std::string>("description");
    // Read through JsonCoding<JiraRequestType>.
    record.requestType = reader.required<JiraRequestType>("requestType");
    // An empty list must still be present as [], since a missing key throws keyNotFound.
    record.attachments = reader.required<std::vector<JiraAttachment>>("attachments");
    return record;
}

void OpenIssueRequest::encode(JsonObjectWriter& writer) const {
    writer.set("email", email);
    writer.set("summary", summary);
    writer.set("description", description);
    writer.set("requestType", requestType);
    writer.set("attachments", attachments);
}

} // namespace TVKAPI
