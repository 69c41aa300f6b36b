#pragma once

#include "backend/CustomEPGRefreshRate.hpp"
#include "backend/CustomEPGResourceType.hpp"
#include "backend/JsonCodingFwd.hpp"

#include <string>

namespace TVKAPI {

// The backend's answer to a registration; its refresh rate travels as "refresRate".
struct CustomEPG {
    std::string url;
    CustomEPGResourceType fileType;
    CustomEPGRefreshRate refresRate;
    bool isValid{};

    static CustomEPG decode(const JsonObjectReader& reader);
    void encode(JsonObjectWriter& writer) const;

    bool operator==(const CustomEPG&) const = default;
};

} // namespace TVKAPI
