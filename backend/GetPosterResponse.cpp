/*
 * Reads and writes the poster answer. Its only key, "posterUrl", is required and kept as plain
 * text, not checked as an address.
 */
#include "backend/GetPosterResponse.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

GetPosterResponse GetPosterResponse::decode(const JsonObjectReader& reader) {
    GetPosterResponse record;
    record.posterUrl = reader.required<std::string>("posterUrl");
    return record;
}

void GetPosterResponse::encode(JsonObjectWriter& writer) const {
    writer.set("posterUrl", posterUrl);
}

} // namespace TVKAPI
