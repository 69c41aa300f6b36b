/*
 * Maps a crew member to and from a JSON object. The id, name and job fields are required; the
 * image address may be missing.
 */
#include "backend/Crew.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

Crew Crew::decode(const JsonObjectReader& reader) {
    Crew record;
    record.id = reader.required<std::int64_t>("id");
    record.name = reader.required<std::string>("name");
    record.job = reader.required<std::string>("job");
    record.imageUrl = reader.optional<std::string>("imageUrl");
    return record;
}

void Crew::encode(JsonObjectWriter& writer) const {
    writer.set("id", id);
    writer.set("name", name);
    writer.set("job", job);
    // An unset image address writes no key, so reading the object back gives the same empty value.
    writer.setIfPresent("imageUrl", imageUrl);
}

} // namespace TVKAPI
