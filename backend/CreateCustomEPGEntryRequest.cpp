/*
 * Encodes and decodes a guide-source registration under the keys "url", "refreshRate" and
 * "fileType". All three are required when decoding, and the two typed fields go through their own
 * JSON conversions.
 */
#include "backend/CreateCustomEPGEntryRequest.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

CreateCustomEPGEntryRequest CreateCustomEPGEntryRequest::decode(const JsonObjectReader& reader) {
    CreateCustomEPGEntryRequest record;
    record.url = reader.required<std::string>("url");
    record.refreshRate = reader.required<CustomEPGRefreshRate>("refreshRate");
    record.fileType = reader.required<CustomEPGResourceType>("fileType");
    return record;
}

void CreateCustomEPGEntryRequest::encode(JsonObjectWriter& writer) const {
    writer.set("url", url);
    writer.set("refreshRate", refreshRate);
    writer.set("fileType", fileType);
}

} // namespace TVKAPI
