/*
 * Converts a series-information answer between a JSON object and a TvShowInfo record, reading and
 * writing the same sixteen keys in the same order. decode pulls each member from the reader by its
 * exact key. Required members fail the whole decode when their key is missing, while optional
 * members come back empty when their key is absent or null. encode mirrors decode: it writes the
 * required members with set and the optional members with setIfPresent.
 */
#include "backend/TvShowInfo.hpp"

#include "backend/JsonCoding.hpp"

namespace TVKAPI {

TvShowInfo TvShowInfo::decode(const JsonObjectReader& reader) {
    TvShowInfo record;
    record.id = reader.required<std::int64_t>("id");
    record.originCountries = reader.optional<std::vector<std::string>>("originCountries");
    record.originalName = reader.required<std::string>("originalName");
    record.overview = reader.optional<std::string>("overview");
    record.popularity = reader.optional<double>("popularity");
    record.numberOfSeasons = reader.required<std::int64_t>("numberOfSeasons");
    record.status = reader.optional<std::string>("status");
    record.name = reader.required<std::string>("name");
    record.genres = reader.optional<std::vector<std::string>>("genres");
    record.voteAverage = reader.required<double>("voteAverage");
    record.voteCount = reader.required<std::int64_t>("voteCount");
    record.imageUrls = reader.optional<std::vector<std::string>>("imageUrls");
    record.videoUrls = reader.optional<std::vector<std::string>>("videoUrls");
    record.backdropUrls = reader.optional<std::vector<std::string>>("backdropUrls");
    // An optional key that is present still has to read correctly: a date without a time, or one
    // with fractions of a second, throws dataCorrupted instead of leaving the member empty.
    record.firstAirDate = reader.optional<Date>("firstAirDate");
    record.originalLanguage = reader.optional<std::string>("originalLanguage");
    return record;
}

// Keys are written in the order decode reads them, and set and setIfPresent split along the same
// required and optional line as decode.
void TvShowInfo::encode(JsonObjectWriter& writer) const {
    writer.set("id", id);
    writer.setIfPresent("originCountries", originCountries);
    writer.set("originalName", originalName);
    writer.setIfPresent("overview", overview);
    writer.setIfPresent("popularity", popularity);
    writer.set("numberOfSeasons", numberOfSeasons);
    writer.setIfPresent("status", status);
    writer.set("name", name);
    writer.setIfPresent("genres", genres);
    writer.set("voteAverage", voteAverage);
    writer.set("voteCount", voteCount);
    writer.setIfPresent("imageUrls", imageUrls);
    writer.setIfPresent("videoUrls", videoUrls);
    writer.setIfPresent("backdropUrls", backdropUrls);
    writer.setIfPresent("firstAirDate", firstAirDate);
    writer.setIfPresent("originalLanguage", originalLanguage);
}

} // namespace TVKAPI
