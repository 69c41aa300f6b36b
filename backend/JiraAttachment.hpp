#pragma once

#include "backend/FileURL.hpp"
#include "backend/JsonCodingFwd.hpp"

#include <filesystem>
#include <string>

namespace TVKAPI {

// A local file to attach to a support request. The upload names the part after the file's last
// path component; `name` is for display and is not sent.
struct JiraAttachment {
    std::string name;
    std::filesystem::path fileURL;

    static JiraAttachment decode(const JsonObjectReader& reader);
    void encode(JsonObjectWriter& writer) const;

    bool operator==(const JiraAttachment&) const = default;
};

} // namespace TVKAPI
