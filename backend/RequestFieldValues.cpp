/*
 * Writes the two request fields as JSON keys of the same names.
 */
#include "backend/RequestFieldValues.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

void RequestFieldValues::encode(JsonObjectWriter& writer) const {
    writer.set("summary", summary);
    writer.set("description", description);
}

} // namespace TVKAPI
