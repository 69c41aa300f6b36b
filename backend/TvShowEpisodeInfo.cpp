/*
 * Reads and writes one season episode as JSON, with the same seven keys in both directions. Only
 * "overview" may be missing: decode leaves it empty and encode then omits the key, so a round trip
 * keeps it absent.
 */
#include "backend/TvShowEpisodeInfo.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

TvShowEpisodeInfo TvShowEpisodeInfo::decode(const JsonObjectReader& reader) {
    TvShowEpisodeInfo record;
    record.id = reader.required<std::int64_t>("id");
    record.name = reader.required<std::string>("name");
    // Missing "overview" becomes std::nullopt instead of an error.
    record.overview = reader.optional<std::string>("overview");
    record.episodeNumber = reader.required<std::int64_t>("episodeNumber");
    record.stillUrl = reader.required<std::string>("stillUrl");
    record.voteAverage = reader.required<double>("voteAverage");
    record.voteCount = reader.required<std::int64_t>("voteCount");
    return record;
}

void TvShowEpisodeInfo::encode(JsonObjectWriter& writer) const {
    writer.set("id", id);
    writer.set("name", name);
    // Writes no key when overview is empty, rather than a null.
    writer.setIfPresent("overview", overview);
    writer.set("episodeNumber", episodeNumber);
    writer.set("stillUrl", stillUrl);
    writer.set("voteAverage", voteAverage);
    writer.set("voteCount", voteCount);
}

} // namespace TVKAPI
