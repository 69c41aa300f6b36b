/*
 * Reads and writes a credits performer. id, name and character are required when decoding, and
 * imageUrl is optional. encode writes imageUrl only when it is present.
 */
#include "backend/Cast.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

Cast Cast::decode(const JsonObjectReader& reader) {
    Cast record;
    record.id = reader.required<std::int64_t>("id");
    record.name = reader.required<std::string>("name");
    record.character = reader.required<std::string>("character");
    record.imageUrl = reader.optional<std::string>("imageUrl");
    return record;
}

void Cast::encode(JsonObjectWriter& writer) const {
    writer.set("id", id);
    writer.set("name", name);
    writer.set("character", character);
    writer.setIfPresent("imageUrl", imageUrl);
}

} // namespace TVKAPI
