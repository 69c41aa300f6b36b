#pragma once

#include "backend/JsonCodingFwd.hpp"

#include <string>

namespace TVKAPI {

// Fetches a shared playlist: the ticket the sharing device got and the password it chose. The
// fetch sends both in the query (the password under "uniqueId"), never as JSON.
struct GetSharedContentRequest {
    std::string ticketId;
    std::string password;

    static GetSharedContentRequest decode(const JsonObjectReader& reader);
    void encode(JsonObjectWriter& writer) const;

    bool operator==(const GetSharedContentRequest&) const = default;
};

} // namespace TVKAPI
