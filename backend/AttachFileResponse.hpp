#pragma once

#include "backend/JsonCodingFwd.hpp"
#include "backend/TemporaryAttachment.hpp"

#include <vector>

namespace TVKAPI {

// The tracker's answer to an upload of temporary attachments (RemoteJiraService's wire form).
struct AttachFileResponse {
    std::vector<TemporaryAttachment> temporaryAttachments;

    static AttachFileResponse decode(const JsonObjectReader& reader);

    bool operator==(const AttachFileResponse&) const = default;
};

} // namespace TVKAPI
