/*
 * Converts a custom guide registration to and from JSON. All four keys are required, and both
 * enumerations travel as their raw texts.
 */
#include "backend/CustomEPG.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

CustomEPG CustomEPG::decode(const JsonObjectReader& reader) {
    CustomEPG record;
    record.url = reader.required<std::string>("url");
    record.fileType = reader.required<CustomEPGResourceType>("fileType");
    // The key keeps the "refresRate" spelling for both reading and writing, so correcting it on
    // one side alone would break the round trip.
    record.refresRate = reader.required<CustomEPGRefreshRate>("refresRate");
    record.isValid = reader.required<bool>("isValid");
    return record;
}

void CustomEPG::encode(JsonObjectWriter& writer) const {
    writer.set("url", url);
    writer.set("fileType", fileType);
    writer.set("refresRate", refresRate);
    writer.set("isValid", isValid);
}

} // namespace TVKAPI
