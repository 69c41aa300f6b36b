/*
 * Reads and writes the credits answer. Both lists are required, so a body without a "cast" or
 * "crew" key fails the read.
 */
#include "backend/Credits.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

Credits Credits::decode(const JsonObjectReader& reader) {
    Credits record;
    record.cast = reader.required<std::vector<Cast>>("cast");
    record.crew = reader.required<std::vector<Crew>>("crew");
    return record;
}

void Credits::encode(JsonObjectWriter& writer) const {
    writer.set("cast", cast);
    writer.set("crew", crew);
}

} // namespace TVKAPI
