/*
 * Converts the one-channel guide request to and from JSON. channel and startDate are required, and
 * endDate is optional.
 */
#include "backend/GetProgrammesByChannelRequest.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

GetProgrammesByChannelRequest GetProgrammesByChannelRequest::decode(const JsonObjectReader& reader) {
    GetProgrammesByChannelRequest record;
    record.channel = reader.required<std::string>("channel");
    record.startDate = reader.required<Date>("startDate");
    // A missing endDate reads as no value rather than an error.
    record.endDate = reader.optional<Date>("endDate");
    return record;
}

void GetProgrammesByChannelRequest::encode(JsonObjectWriter& writer) const {
    writer.set("channel", channel);
    writer.set("startDate", startDate);
    // An unset endDate adds no key to the written body.
    writer.setIfPresent("endDate", endDate);
}

} // namespace TVKAPI
