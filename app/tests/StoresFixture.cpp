/*
 * Builds a real AppDatabase in a temporary folder, seeds it with playlists, sections and channels,
 * then adds locks, favourites and recent entries, and wraps it in an AsyncDatabase for the stores
 * under test. Each helper writes its row in a separate write call and returns the id or row, so
 * tests can compare store output with what was stored. Lock state, which the rows do not carry, is
 * added by model().
 */
#include "StoresFixture.hpp"

#include "app/Models/RecordConversion.hpp"
#include "database/LockedItemDao.hpp"
#include "database/RecentDao.hpp"
#include "platform/sql/Record.hpp"
#include "support/TestApplication.hpp"

namespace storestests {

using TVKDB::ChannelType;

// appDatabase is opened before `database`, which is built on it. The members are destroyed in
// reverse order of declaration: the AsyncDatabase first, then the database, then the temporary
// folder.
StoresFixture::StoresFixture() {
    testsupport::application();
    TVKDB::AppDatabaseSettings settings;
    settings.baseDirectory = (m_root.path() + "/data").toStdString();
    // Database log lines are discarded in these tests.
    settings.log = [](TVKDB::LogLevel, std::string_view) {
    };
    appDatabase.emplace(TVKDB::AppDatabase::open(settings));
    database = std::make_unique<AsyncDatabase>(*appDatabase);

    alpha = addPlaylist("Alpha");
    news = addSection(alpha, "News", 0);
    movies = addSection(alpha, "Movies", 1);
    series = addSection(alpha, "Series", 2);
    empty = addSection(alpha, "Empty", 3);
    abcAlpha = addChannel(news, "ABC News", ChannelType::live, 1, "abc.news");
    tabloid = addChannel(news, "Tabloid TV", ChannelType::live, 2, "tabloid.tv");
    breakingFilm = addChannel(news, "Breaking Film", ChannelType::vod, 3, "avi");
    crimeShow = addChannel(news, "Crime Show", ChannelType::tvSerie, 4, "avi", 1, 1);
    meridian = addChannel(movies, "Copper Meridian", ChannelType::vod, 1, "avi");
    extFilm = addChannel(movies, "Ext Film", ChannelType::vod, 2, "ext");
    purePercent = addChannel(movies, "100% Pure", ChannelType::vod, 3, "avi");
    // Hollow Tide's five episodes are season 1 with orders 1 to 5. Lost's two episodes are season
    // 2 with orders 6 and 7, continuing in the same section.
    for (int episode = 1; episode <= 5; ++episode) {
        hollowTide.push_back(
            addChannel(series, "Hollow Tide", ChannelType::tvSerie, episode, "avi", 1, episode));
    }
    for (int episode = 1; episode <= 2; ++episode) {
        lost.push_back(addChannel(series, "Lost", ChannelType::tvSerie, 5 + episode, "avi", 2, episode));
    }

    beta = addPlaylist("Beta");
    breakingNews = addSection(beta, "Breaking NEWS", 0);
    kids = addSection(beta, "Kids", 1);
    abcBeta = addChannel(breakingNews, "ABC News", ChannelType::live, 1, "abc.news");
    sport = addChannel(breakingNews, "Sport_1", ChannelType::live, 2, "sport.one");
    cartoon = addChannel(kids, "Cartoon", ChannelType::live, 1, "cartoon");

    gamma = addPlaylist("Gamma");
    nothing = addSection(gamma, "Nothing", 0);

    // Tabloid TV is locked as a channel, and the whole Series section as a section.
    lock(TVKDB::EntityUrn::fromUuid(tabloid.id, TVKDB::EntityUrnType::channel));
    lock(TVKDB::EntityUrn::fromUuid(series, TVKDB::EntityUrnType::section));
    appDatabase->write([&](platform::sql::Database& c) {
        // Favourites are set with a direct update because the insert helpers do not set them. The
        // returned rows are updated by hand below so that they still match the stored ones.
        c.execute("UPDATE DbChannel SET IsFavourite=1 WHERE Id IN (?,?,?)",
                  {abcAlpha.id, abcBeta.id, meridian.id});
    });
    abcAlpha.isFavourite = abcBeta.isFavourite = meridian.isFavourite = true;
    // Copper Meridian's entry is two hours before the reference date at position 120.5, and ABC
    // News's is one hour before at 0, so Copper Meridian is the older one.
    addRecent(meridian, 120.5, referenceDate() - std::chrono::hours(2));
    addRecent(abcAlpha, 0, referenceDate() - std::chrono::hours(1));
}

StoresFixture::~StoresFixture() = default;

TVKDB::Uuid StoresFixture::addPlaylist(const std::string& name) {
    TVKDB::PlaylistDao record;
    record.id = TVKDB::Uuid::random();
    record.name = name;
    record.m3uUrl = "http://playlists.invalid/" + name + ".m3u";
    appDatabase->write([&](platform::sql::Database& c) { platform::sql::save(c, record); });
    return record.id;
}

TVKDB::Uuid StoresFixture::addSection(const TVKDB::Uuid& playlist, const std::string& name,
                                      std::int64_t order) {
    const TVKDB::SectionDao record{TVKDB::Uuid::random(), name, order, playlist};
    // Inserted as a batch of one record.
    appDatabase->write([&](platform::sql::Database& c) { TVKDB::SectionDao::insertBatch(c, {record}); });
    return record.id;
}

TVKDB::ChannelDao StoresFixture::addChannel(const TVKDB::Uuid& section, const std::string& name,
                                            ChannelType type, std::int64_t order,
                                            const std::string& indexableName,
                                            std::optional<std::int64_t> season,
                                            std::optional<std::int64_t> episode) {
    TVKDB::ChannelDao row;
    row.id = TVKDB::Uuid::random();
    row.indexableName = indexableName;
    row.order = order;
    row.seasonNumber = season;
    row.episodeNumber = episode;
    // Stream URLs are unique per id, ending in .ts for live channels and .mkv for every other
    // type.
    row.url =
        "http://streams.invalid/" + row.id.lowercaseString() + (type == ChannelType::live ? ".ts" : ".mkv");
    row.logoUrl = "http://logos.invalid/" + row.id.lowercaseString() + ".png";
    row.name = name;
    // The raw name appends the order; Sport_1 with order 2 gets "Sport_1 (2)".
    row.nameRaw = name + " (" + std::to_string(order) + ")";
    row.sectionId = section;
    row.channelType = type;
    row.isNew = true;
    appDatabase->write([&](platform::sql::Database& c) { TVKDB::ChannelDao::insertBatch(c, {row}); });
    // The row is returned as written, so later edits (such as isFavourite) have to be mirrored on
    // it by hand.
    return row;
}

void StoresFixture::lock(const TVKDB::EntityUrn& urn) {
    appDatabase->write([&](platform::sql::Database& c) {
        platform::sql::save(c, TVKDB::LockedItemDao{TVKDB::Uuid::random(), urn});
    });
}

void StoresFixture::addRecent(const TVKDB::ChannelDao& channel, double position, TVKDB::Date date) {
    const TVKDB::RecentDao record{TVKDB::Uuid::random(), position,
                                  TVKDB::EntityUrn::fromUuid(channel.id, TVKDB::EntityUrnType::channel),
                                  date};
    appDatabase->write([&](platform::sql::Database& c) { platform::sql::save(c, record); });
}

Channel StoresFixture::model(const TVKDB::ChannelDao& row, bool isLocked) const {
    // Converts the stored row and then sets the lock flag, which the row itself does not carry.
    auto channel = Channel::fromDao(row);
    channel.isLocked = isLocked;
    return channel;
}

Playlist StoresFixture::playlist(const TVKDB::Uuid& id) const {
    // Only the id is converted; the name is a fixed text that comparisons should not rely on.
    Playlist model;
    model.id = RecordConversion::uuid(id);
    model.name = "only the id counts";
    return model;
}

std::int64_t StoresFixture::count(const std::string& sql) const {
    // Runs one integer query on the database; -1 when it yields no value.
    return appDatabase->read([&](platform::sql::Database& c) { return c.fetchInt(sql).value_or(-1); });
}

// The channels' names, in list order.
std::vector<QString> names(const std::vector<Channel>& channels) {
    std::vector<QString> result;
    for (const auto& channel : channels) {
        result.push_back(channel.name);
    }
    return result;
}

// The group keys in the grouping's own iteration order.
std::vector<TVKDB::ChannelType> keys(const GroupedChannels& grouped) {
    std::vector<TVKDB::ChannelType> result;
    for (const auto& [type, list] : grouped) {
        result.push_back(type);
    }
    return result;
}

} // namespace storestests
