#pragma once

#include "backend/JiraAttachment.hpp"
#include "backend/JiraRequestType.hpp"
#include "backend/JsonCodingFwd.hpp"

#include <string>
#include <vector>

namespace TVKAPI {

// A support request as the help form fills it. The tracker raises it on behalf of `email` as typed:
// the client has no way to check that the address belongs to the user.
struct OpenIssueRequest {
    std::string email;
    std::string summary;
    std::string description;
    JiraRequestType requestType = JiraRequestType::technicalSupport;
    std::vector<JiraAttachment> attachments; // uploaded and attached in this order; may be empty

    static OpenIssueRequest decode(const JsonObjectReader& reader);
    void encode(JsonObjectWriter& writer) const;

    bool operator==(const OpenIssueRequest&) const = default;
};

} // namespace TVKAPI
