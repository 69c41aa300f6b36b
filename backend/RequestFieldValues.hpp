#pragma once

#include "backend/JsonCodingFwd.hpp"

#include <string>

namespace TVKAPI {

// The tracker's "requestFieldValues" of a new support request (RemoteJiraService's wire form).
struct RequestFieldValues {
    std::string summary;
    std::string description;

    void encode(JsonObjectWriter& writer) const;

    bool operator==(const RequestFieldValues&) const = default;
};

} // namespace TVKAPI
