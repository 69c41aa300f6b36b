#pragma once

#include "backend/JsonCodingFwd.hpp"

#include <string>

namespace TVKAPI {

// One file the tracker holds as a temporary attachment (RemoteJiraService's wire form).
struct TemporaryAttachment {
    std::string temporaryAttachmentId;
    std::string fileName;

    static TemporaryAttachment decode(const JsonObjectReader& reader);

    bool operator==(const TemporaryAttachment&) const = default;
};

} // namespace TVKAPI
