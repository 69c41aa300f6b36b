/*
 * Holds the address, refresh rate and file type of a custom guide source. decode and encode use
 * the same three keys, and equality compares all three fields.
 */
#pragma once

#include "backend/CustomEPGRefreshRate.hpp"
#include "backend/CustomEPGResourceType.hpp"
#include "backend/JsonCodingFwd.hpp"

#include <string>

namespace TVKAPI {

// The registration of a custom guide source.
struct CreateCustomEPGEntryRequest {
    std::string url;
    CustomEPGRefreshRate refreshRate;
    CustomEPGResourceType fileType;

    static CreateCustomEPGEntryRequest decode(const JsonObjectReader& reader);
    void encode(JsonObjectWriter& writer) const;

    bool operator==(const CreateCustomEPGEntryRequest&) const = default;
};

} // namespace TVKAPI
