/*
 * Reads and writes the credits request body. The id is required; language may be missing on read
 * and is left out on write when unset.
 */
#include "backend/GetCreditsRequest.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

GetCreditsRequest GetCreditsRequest::decode(const JsonObjectReader& reader) {
    GetCreditsRequest record;
    record.id = reader.required<std::string>("id");
    record.language = reader.optional<std::string>("language");
    return record;
}

void GetCreditsRequest::encode(JsonObjectWriter& writer) const {
    writer.set("id", id);
    writer.setIfPresent("language", language);
}

} // namespace TVKAPI
