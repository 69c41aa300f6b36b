/*
 * Maps a film answer to and from a JSON object key by key. Decoding reads the keys in the order
 * shown and the first bad member throws, so an answer with a fractional runtime and no title
 * reports only the runtime. Encoding writes required members always and optional ones only when
 * present.
 */
#include "backend/MovieInfo.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

MovieInfo MovieInfo::decode(const JsonObjectReader& reader) {
    MovieInfo record;
    // id, runtime and voteCount accept whole reals, so "runtime": 170.0 gives 170.
    record.id = reader.required<std::int64_t>("id");
    record.imdbId = reader.optional<std::string>("imdbId");
    record.originalTitle = reader.optional<std::string>("originalTitle");
    record.overview = reader.optional<std::string>("overview");
    record.popularity = reader.required<double>("popularity");
    record.runtime = reader.required<std::int64_t>("runtime");
    record.status = reader.optional<std::string>("status");
    record.title = reader.required<std::string>("title");
    // Each element must be a string; a number at index 2 fails with the path genres, [2].
    record.genres = reader.optional<std::vector<std::string>>("genres");
    record.voteAverage = reader.required<double>("voteAverage");
    record.voteCount = reader.required<std::int64_t>("voteCount");
    record.imageUrls = reader.optional<std::vector<std::string>>("imageUrls");
    record.videoUrls = reader.optional<std::vector<std::string>>("videoUrls");
    record.backdropUrls = reader.optional<std::vector<std::string>>("backdropUrls");
    return record;
}

void MovieInfo::encode(JsonObjectWriter& writer) const {
    writer.set("id", id);
    writer.setIfPresent("imdbId", imdbId);
    writer.setIfPresent("originalTitle", originalTitle);
    writer.setIfPresent("overview", overview);
    writer.set("popularity", popularity);
    writer.set("runtime", runtime);
    writer.setIfPresent("status", status);
    writer.set("title", title);
    writer.setIfPresent("genres", genres);
    writer.set("voteAverage", voteAverage);
    writer.set("voteCount", voteCount);
    writer.setIfPresent("imageUrls", imageUrls);
    writer.setIfPresent("videoUrls", videoUrls);
    writer.setIfPresent("backdropUrls", backdropUrls);
}

} // namespace TVKAPI
