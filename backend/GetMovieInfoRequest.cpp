/*
 * Every key of the information request is optional. A read accepts an object with none of them,
 * and a write leaves out each unset field.
 */
#include "backend/GetMovieInfoRequest.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

GetMovieInfoRequest GetMovieInfoRequest::decode(const JsonObjectReader& reader) {
    GetMovieInfoRequest record;
    record.name = reader.optional<std::string>("name");
    record.language = reader.optional<std::string>("language");
    // year travels as a JSON integer, while season and episode are text even when they hold
    // numbers.
    record.year = reader.optional<std::int64_t>("year");
    record.season = reader.optional<std::string>("season");
    record.episode = reader.optional<std::string>("episode");
    return record;
}

void GetMovieInfoRequest::encode(JsonObjectWriter& writer) const {
    writer.setIfPresent("name", name);
    writer.setIfPresent("language", language);
    writer.setIfPresent("year", year);
    writer.setIfPresent("season", season);
    writer.setIfPresent("episode", episode);
}

} // namespace TVKAPI
