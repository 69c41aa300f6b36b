/*
 * Reads and writes the upload answer's single "ticketId" key.
 */
#include "backend/ShareResponse.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

ShareResponse ShareResponse::decode(const JsonObjectReader& reader) {
    ShareResponse record;
    // A missing ticketId makes decoding fail rather than yield an empty ticket.
    record.ticketId = reader.required<std::string>("ticketId");
    return record;
}

void ShareResponse::encode(JsonObjectWriter& writer) const {
    writer.set("ticketId", ticketId);
}

} // namespace TVKAPI
