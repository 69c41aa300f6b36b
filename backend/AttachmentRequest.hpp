#pragma once

#include "backend/JsonCodingFwd.hpp"

#include <string>
#include <vector>

namespace TVKAPI {

// The body that attaches uploaded files to a support request (RemoteJiraService's wire form).
// `isPublic` travels under the key "public", a C++ keyword.
struct AttachmentRequest {
    std::vector<std::string> temporaryAttachmentIds;
    bool isPublic = false;

    void encode(JsonObjectWriter& writer) const;

    bool operator==(const AttachmentRequest&) const = default;
};

} // namespace TVKAPI
