#pragma once

#include "backend/JsonCodingFwd.hpp"

#include <string>

namespace TVKAPI {

// The tracker's answer to a created support request. Both members must be texts; further keys of
// the answer are ignored.
struct OpenIssueResponse {
    std::string issueId;
    std::string issueKey;

    static OpenIssueResponse decode(const JsonObjectReader& reader);
    void encode(JsonObjectWriter& writer) const;

    bool operator==(const OpenIssueResponse&) const = default;
};

} // namespace TVKAPI
