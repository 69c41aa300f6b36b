/*
 * Converts a season answer between JSON and TvShowSeasonInfo. Every member except overview is
 * required, and the episodes list is decoded element by element as TvShowEpisodeInfo records.
 */
#include "backend/TvShowSeasonInfo.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

TvShowSeasonInfo TvShowSeasonInfo::decode(const JsonObjectReader& reader) {
    TvShowSeasonInfo record;
    record.id = reader.required<std::int64_t>("id");
    record.name = reader.required<std::string>("name");
    record.overview = reader.optional<std::string>("overview");
    record.seasonNumber = reader.required<std::int64_t>("seasonNumber");
    record.posterUrl = reader.required<std::string>("posterUrl");
    // An empty array is accepted, but one episode that fails to decode fails the whole season,
    // with the error path pointing at the element, such as episodes[1].
    record.episodes = reader.required<std::vector<TvShowEpisodeInfo>>("episodes");
    return record;
}

void TvShowSeasonInfo::encode(JsonObjectWriter& writer) const {
    writer.set("id", id);
    writer.set("name", name);
    writer.setIfPresent("overview", overview);
    writer.set("seasonNumber", seasonNumber);
    writer.set("posterUrl", posterUrl);
    writer.set("episodes", episodes);
}

} // namespace TVKAPI
