#pragma once

#include "backend/FileURL.hpp"
#include "backend/JsonCodingFwd.hpp"

#include <filesystem>
#include <string>

namespace TVKAPI {

// Shares a local playlist file under a password. The upload sends it as a multipart form; as JSON
// the file travels as its "file://" address.
struct ShareRequest {
    std::filesystem::path fileURL;
    std::string password;

    static ShareRequest decode(const JsonObjectReader& reader);
    void encode(JsonObjectWriter& writer) const;

    bool operator==(const ShareRequest&) const = default;
};

} // namespace TVKAPI
