/*
 * JSON form of the shared-playlist fetch. ticketId and password are both required on read and
 * always written, and here the password keeps its own key name.
 */
#include "backend/GetSharedContentRequest.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

GetSharedContentRequest GetSharedContentRequest::decode(const JsonObjectReader& reader) {
    GetSharedContentRequest record;
    record.ticketId = reader.required<std::string>("ticketId");
    record.password = reader.required<std::string>("password");
    return record;
}

void GetSharedContentRequest::encode(JsonObjectWriter& writer) const {
    writer.set("ticketId", ticketId);
    writer.set("password", password);
}

} // namespace TVKAPI
