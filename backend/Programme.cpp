/*
 * Maps one guide programme to and from JSON. The dates pass through the Date coding as ISO 8601
 * text, and the first bad key in read order is the one reported.
 */
#include "backend/Programme.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

Programme Programme::decode(const JsonObjectReader& reader) {
    Programme record;
    record.indexableName = reader.required<std::string>("indexableName");
    record.startDate = reader.required<Date>("startDate");
    record.endDate = reader.required<Date>("endDate");
    record.title = reader.required<std::string>("title");
    record.subtitle = reader.optional<std::string>("subtitle");
    record.summary = reader.optional<std::string>("summary");
    return record;
}

void Programme::encode(JsonObjectWriter& writer) const {
    writer.set("indexableName", indexableName);
    writer.set("startDate", startDate);
    writer.set("endDate", endDate);
    writer.set("title", title);
    // An absent subtitle or summary is left out, never written as null.
    writer.setIfPresent("subtitle", subtitle);
    writer.setIfPresent("summary", summary);
}

} // namespace TVKAPI
