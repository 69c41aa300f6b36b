#pragma once

#include "backend/JsonCodingFwd.hpp"

#include <optional>
#include <string>

namespace TVKAPI {

// The body of the film and series credits requests.
struct GetCreditsRequest {
    std::string id;
    std::optional<std::string> language;

    static GetCreditsRequest decode(const JsonObjectReader& reader);
    void encode(JsonObjectWriter& writer) const;

    bool operator==(const GetCreditsRequest&) const = default;
};

} // namespace TVKAPI
