#pragma once

#include "backend/JsonCodingFwd.hpp"

#include <string>

namespace TVKAPI {

// The answer of a share upload: the ticket under which the backend keeps the file.
struct ShareResponse {
    std::string ticketId;

    static ShareResponse decode(const JsonObjectReader& reader);
    void encode(JsonObjectWriter& writer) const;

    bool operator==(const ShareResponse&) const = default;
};

} // namespace TVKAPI
