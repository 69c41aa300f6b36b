/*
 * Converts the season request to and from JSON. serieId and season are required; language, year
 * and episode are optional and written only when set.
 */
#include "backend/GetTvShowSeasonInfoRequest.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

GetTvShowSeasonInfoRequest GetTvShowSeasonInfoRequest::decode(const JsonObjectReader& reader) {
    GetTvShowSeasonInfoRequest record;
    // The "serieId" key spelling is used on both sides, so it must stay as is.
    record.serieId = reader.required<std::string>("serieId");
    record.season = reader.required<std::string>("season");
    record.language = reader.optional<std::string>("language");
    // The year is a JSON integer, while season and episode remain text.
    record.year = reader.optional<std::int64_t>("year");
    record.episode = reader.optional<std::string>("episode");
    return record;
}

void GetTvShowSeasonInfoRequest::encode(JsonObjectWriter& writer) const {
    writer.set("serieId", serieId);
    writer.set("season", season);
    writer.setIfPresent("language", language);
    writer.setIfPresent("year", year);
    writer.setIfPresent("episode", episode);
}

} // namespace TVKAPI
