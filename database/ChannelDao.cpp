/*
 * Maps DbChannel rows to ChannelDao and stores parsed channels in batches. fromRow reads each
 * column by name and leaves isLocked unset. insertBatch hands insertSql and a binder to the
 * generic TVKDB::insertBatch, which prepares the statement once and runs it once per channel. The
 * column list in insertSql, the bind order and databaseColumns must agree field for field.
 */
#include "database/ChannelDao.hpp"

#include "database/BatchInsert.hpp"

namespace TVKDB {

namespace {

// The fourteen placeholders are filled in this column list's order; [Order] is bracketed because
// ORDER is an SQL keyword.
constexpr std::string_view insertSql = "INSERT OR IGNORE INTO DbChannel(\n"
                                       "  Id,IndexableName,[Order],SeasonNumber,EpisodeNumber,\n"
                                       "  Url,PosterUrl,LogoUrl,Name,NameRaw,IsFavourite,SectionId,\n"
                                       "  ChannelType,IsNew)\n"
                                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

} // namespace

ChannelDao ChannelDao::fromRow(const platform::sql::Row& row) {
    // Built field by field on a default-constructed record, so isLocked keeps its empty NotCoded
    // value.
    ChannelDao channel;
    channel.id = row.get<Uuid>("id");
    channel.indexableName = row.get<std::string>("indexableName");
    channel.order = row.get<std::int64_t>("order");
    channel.seasonNumber = row.getOptional<std::int64_t>("seasonNumber");
    channel.episodeNumber = row.getOptional<std::int64_t>("episodeNumber");
    channel.url = row.get<std::string>("url");
    channel.posterUrl = row.getOptional<std::string>("posterUrl");
    channel.logoUrl = row.getOptional<std::string>("logoUrl");
    channel.name = row.get<std::string>("name");
    channel.nameRaw = row.get<std::string>("nameRaw");
    channel.isFavourite = row.get<bool>("isFavourite");
    channel.sectionId = row.get<Uuid>("sectionId");
    channel.channelType = row.get<ChannelType>("channelType");
    channel.isNew = row.get<bool>("isNew");
    return channel;
}

platform::sql::Columns ChannelDao::databaseColumns() const {
    return {{"id", id},
            {"indexableName", indexableName},
            {"order", order},
            {"seasonNumber", seasonNumber},
            {"episodeNumber", episodeNumber},
            {"url", url},
            {"posterUrl", posterUrl},
            {"logoUrl", logoUrl},
            {"name", name},
            {"nameRaw", nameRaw},
            {"isFavourite", isFavourite},
            {"sectionId", sectionId},
            {"channelType", channelType},
            {"isNew", isNew}};
}

void ChannelDao::insertBatch(platform::sql::Database& database, const std::vector<ChannelDao>& channels) {
    // The qualified name calls the free template rather than recursing into this member.
    TVKDB::insertBatch(database, insertSql, channels,
                       [](platform::sql::Statement& statement, const ChannelDao& c) {
                           // Arguments are positional: moving a field here without moving its
                           // column in insertSql stores it in the wrong column.
                           statement.bind(c.id, c.indexableName, c.order, c.seasonNumber, c.episodeNumber,
                                          c.url, c.posterUrl, c.logoUrl, c.name, c.nameRaw, c.isFavourite,
                                          c.sectionId, c.channelType, c.isNew);
                       });
}

} // namespace TVKDB
