/*
 * Converts the many-channel guide request to and from JSON. The channel list and startDate are
 * required, and endDate is optional and written only when set.
 */
#include "backend/GetProgrammesByChannelsRequest.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

GetProgrammesByChannelsRequest GetProgrammesByChannelsRequest::decode(const JsonObjectReader& reader) {
    GetProgrammesByChannelsRequest record;
    // The channel names are read as a JSON array of strings, keeping the array's order.
    record.channels = reader.required<std::vector<std::string>>("channels");
    record.startDate = reader.required<Date>("startDate");
    record.endDate = reader.optional<Date>("endDate");
    return record;
}

void GetProgrammesByChannelsRequest::encode(JsonObjectWriter& writer) const {
    writer.set("channels", channels);
    writer.set("startDate", startDate);
    writer.setIfPresent("endDate", endDate);
}

} // namespace TVKAPI
