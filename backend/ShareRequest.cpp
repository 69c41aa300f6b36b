/*
 * Reads and writes a share request as JSON with the keys "fileURL" and "password".
 */
#include "backend/ShareRequest.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

ShareRequest ShareRequest::decode(const JsonObjectReader& reader) {
    ShareRequest record;
    // Both keys are required, so decoding fails when either one is missing.
    record.fileURL = reader.required<std::filesystem::path>("fileURL");
    record.password = reader.required<std::string>("password");
    return record;
}

void ShareRequest::encode(JsonObjectWriter& writer) const {
    writer.set("fileURL", fileURL);
    writer.set("password", password);
}

} // namespace TVKAPI
