/*
 * Fills the app's database with the demo playlists, sections, channels, locks and programmes, and
 * keeps the model values that QML asks for by name. The constructor writes a "Demo" playlist whose
 * "Everything" section has ten channels, plus two more sections and a locked "Family" playlist. It
 * then writes programmes timed from the current minute. insertChannel writes each channel row
 * together with its lock and returns the matching Channel. The hashes are filled once here and
 * only read afterwards.
 */
#include "DemoData.hpp"

#include "DemoPictureServer.hpp"
#include "app/Models/Channel.hpp"
#include "app/Models/Playlist.hpp"
#include "app/Models/Section.hpp"
#include "database/AppDatabase.hpp"
#include "database/ChannelDao.hpp"
#include "database/LockedItemDao.hpp"
#include "database/PlaylistDao.hpp"
#include "database/ProgrammeDao.hpp"
#include "database/SectionDao.hpp"
#include "platform/sql/Record.hpp"

#include <chrono>

using TVKDB::ChannelType;

namespace {

// Rounds now down to the whole minute and shifts it by the given minutes, in microseconds since
// the epoch: at 10:07:42, -25 gives 09:42:00.
TVKDB::Date minutesFromNow(int minutes) {
    const auto now = std::chrono::floor<std::chrono::minutes>(std::chrono::system_clock::now());
    return TVKDB::Date(std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()) +
                       std::chrono::minutes(minutes));
}

} // namespace

namespace {

// One channel of the "Everything" section as the add lambda takes it; in the entries below, only
// series set season and episode.
struct Entry {
    QString name;
    ChannelType type;
    QString indexableName;
    QString logoUrl;
    bool locked = false;
    std::optional<std::int64_t> season = std::nullopt;
    std::optional<std::int64_t> episode = std::nullopt;
};

Channel insertChannel(TVKDB::AppDatabase& database, const TVKDB::Uuid& sectionId, std::int64_t order,
                      const QString& name, ChannelType type, const QString& indexableName,
                      const QString& logoUrl, bool locked, std::optional<std::int64_t> season,
                      std::optional<std::int64_t> episode) {
    TVKDB::ChannelDao row;
    row.id = TVKDB::Uuid::random();
    row.indexableName = indexableName.toStdString();
    row.order = order;
    row.seasonNumber = season;
    row.episodeNumber = episode;
    // The stream address is unique per row through its random id, ending in .ts for live channels
    // and .mkv otherwise.
    row.url =
        "http://streams.invalid/" + row.id.lowercaseString() + (type == ChannelType::live ? ".ts" : ".mkv");
    if (!logoUrl.isEmpty()) {
        row.logoUrl = logoUrl.toStdString();
    }
    row.name = name.toStdString();
    row.nameRaw = row.name;
    row.sectionId = sectionId;
    row.channelType = type;
    // The channel row and its lock row go through the same write call.
    database.write([&](platform::sql::Database& c) {
        TVKDB::ChannelDao::insertBatch(c, {row});
        if (locked) {
            platform::sql::save(
                c, TVKDB::LockedItemDao{TVKDB::Uuid::random(),
                                        TVKDB::EntityUrn::fromUuid(row.id, TVKDB::EntityUrnType::channel)});
        }
    });
    // The returned Channel is built from the same row, with isLocked set from the argument.
    auto channel = Channel::fromDao(row);
    channel.isLocked = locked;
    return channel;
}

} // namespace

DemoData::DemoData(TVKDB::AppDatabase& database, const DemoPictureServer& server, QObject* parent)
    : QObject(parent)
    , m_server(server) {
    TVKDB::PlaylistDao playlist;
    playlist.id = TVKDB::Uuid::random();
    playlist.name = "Demo";
    playlist.m3uUrl = server.baseUrl().toStdString() + "/demo.m3u";
    const TVKDB::SectionDao section{TVKDB::Uuid::random(), "Everything", 0, playlist.id};
    database.write([&](platform::sql::Database& c) {
        platform::sql::save(c, playlist);
        TVKDB::SectionDao::insertBatch(c, {section});
    });
    std::int64_t order = 0;
    // Each added channel takes the next order within "Everything", 0 to 9, and is kept under its
    // display name.
    const auto add = [&](const Entry& entry) {
        m_channels.insert(entry.name,
                          QVariant::fromValue(insertChannel(database, section.id, order++, entry.name,
                                                            entry.type, entry.indexableName, entry.logoUrl,
                                                            entry.locked, entry.season, entry.episode)));
    };

    // Logos: a served picture, none, a served one on a locked channel, and an address the server
    // answers with 404; News 24 has no logo, but its indexable name matches the server's
    // picon-news24 picture.
    add({"Channel One", ChannelType::live, "one.tv", server.pictureUrl("logo-one"), false});
    add({"News 24", ChannelType::live, "news24", {}, false});
    add({"Sport Extra", ChannelType::live, "sport.extra", server.pictureUrl("logo-sport"), true});
    add({"Refused Logo", ChannelType::live, "refused.tv", server.pictureUrl("missing-refused"), false});
    add({"A Channel Without Guide Data Whose Name Is Long Enough To Wrap Onto Lines",
         ChannelType::live,
         "ext",
         {},
         false});
    add({"Copper Meridian", ChannelType::vod, "avi", {}, false});
    add({"Locked Film", ChannelType::vod, "avi", {}, true});
    add({"Unknown Film With A Title So Long That The Card Has To Cut It After Three Lines",
         ChannelType::vod,
         "avi",
         {},
         false});
    add({"Hollow Tide", ChannelType::tvSerie, "avi", {}, false, 1, 1});
    add({"Unknown Series", ChannelType::tvSerie, "avi", {}, true, 2, 3});

    // Each programme belongs to a channel by indexable name and runs between the start and end
    // minutes relative to now.
    const auto programme = [&](const char* name, const char* title, int start, int end) {
        const TVKDB::ProgrammeDao row(TVKDB::Uuid::random(), name, title, minutesFromNow(start),
                                      minutesFromNow(end), false, std::string("About ") + title, std::nullopt,
                                      std::nullopt);
        database.write([&](platform::sql::Database& c) { TVKDB::ProgrammeDao::insertBatch({row}, c); });
    };
    // More sections for the sections list: one of them locked; and a second, locked playlist.
    // Each section value carries its count over every type, as the sections list reads it.
    const auto addSection = [&](const TVKDB::Uuid& playlistId, const char* name, std::int64_t sectionOrder,
                                bool locked, std::int64_t channels) {
        // Writes the section and, when locked, its lock in one write call, then keeps its value
        // under its name with the given count and returns its id for the channels inserted next.
        const TVKDB::SectionDao row{TVKDB::Uuid::random(), name, sectionOrder, playlistId};
        database.write([&](platform::sql::Database& c) {
            TVKDB::SectionDao::insertBatch(c, {row});
            if (locked) {
                platform::sql::save(c, TVKDB::LockedItemDao{TVKDB::Uuid::random(),
                                                            TVKDB::EntityUrn::fromUuid(
                                                                row.id, TVKDB::EntityUrnType::section)});
            }
        });
        auto value = Section::fromDao(row);
        value.isLocked = locked;
        // The count is passed in, not read back, so it must match the channels inserted
        // afterwards: 1 for World News, 2 for Late Night, 1 for Cartoons.
        value.numberOfChannels = channels;
        m_sections.insert(name, QVariant::fromValue(value));
        return row.id;
    };
    auto everything = Section::fromDao(section);
    // order has counted the ten add calls, so Everything reports 10; the later insertChannel calls
    // bypass add and leave it unchanged.
    everything.numberOfChannels = order;
    m_sections.insert("Everything", QVariant::fromValue(everything));
    const auto worldNews = addSection(playlist.id, "World News", 1, false, 1);
    // Channels of the extra sections are only written to the database, not kept for lookup by
    // name.
    insertChannel(database, worldNews, 0, "World Report", ChannelType::live, "world.report", {}, false, {},
                  {});
    const auto lateNight = addSection(playlist.id, "Late Night", 2, true, 2);
    insertChannel(database, lateNight, 0, "Night Owl", ChannelType::live, "night.owl", {}, false, {}, {});
    insertChannel(database, lateNight, 1, "Midnight Film", ChannelType::vod, "avi", {}, false, {}, {});
    m_playlists.insert("Demo", QVariant::fromValue(Playlist::fromDao(playlist)));

    // The second playlist is locked through a playlist-type lock row written together with it.
    TVKDB::PlaylistDao family;
    family.id = TVKDB::Uuid::random();
    family.name = "Family";
    family.m3uUrl = server.baseUrl().toStdString() + "/family.m3u";
    database.write([&](platform::sql::Database& c) {
        platform::sql::save(c, family);
        platform::sql::save(
            c, TVKDB::LockedItemDao{TVKDB::Uuid::random(),
                                    TVKDB::EntityUrn::fromUuid(family.id, TVKDB::EntityUrnType::playlist)});
    });
    const auto cartoons = addSection(family.id, "Cartoons", 0, false, 1);
    insertChannel(database, cartoons, 0, "Cartoon Club", ChannelType::live, "cartoon.club", {}, false, {},
                  {});
    auto familyValue = Playlist::fromDao(family);
    // The lock is set on the returned value, as it is for channels and sections.
    familyValue.isLocked = true;
    m_playlists.insert("Family", QVariant::fromValue(familyValue));

    // one.tv has a programme running now (-25 to +35) and one following it; news24 has only a
    // later one; sport.extra has one running and one after; the channel with indexable name "ext"
    // has none.
    programme("one.tv", "Morning Briefing", -25, 35);
    programme("one.tv", "The Great Outdoors: A Very Long Documentary Title That Will Not Fit On One Line", 35,
              95);
    programme("news24", "Headlines at the Hour", 20, 50);
    programme("sport.extra", "Football Tonight", -60, 60);
    programme("sport.extra", "Highlights", 60, 90);
}

QVariant DemoData::channel(const QString& name) const {
    return m_channels.value(name);
}

QVariant DemoData::playlist(const QString& name) const {
    return m_playlists.value(name);
}

QVariant DemoData::section(const QString& name) const {
    return m_sections.value(name);
}

QString DemoData::playlistId(const QString& name) const {
    return m_playlists.value(name).value<Playlist>().id.toString(QUuid::WithoutBraces);
}

// The server is held by reference, so this object must not outlive it; in DemoApp, m_server is
// declared before m_data and is destroyed after it.
QString DemoData::pictureUrl(const QString& name) const {
    return m_server.pictureUrl(name);
}
