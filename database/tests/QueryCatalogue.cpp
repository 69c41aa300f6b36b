/*
 * Builds a fixed test library and stores it in a QueryTestDatabase. The library has two playlists,
 * five sections, twenty channels, four locks and six recent entries, and it hands back the
 * generated ids so tests can address rows by name. seed first builds every record in memory and
 * copies the ids into the catalogue. It then saves everything in one write call: playlists,
 * sections and channels first, then locks and recents. The namesOf and rawNamesOf helpers turn
 * query results into name lists in result order, so tests can assert both which rows came back and
 * their order.
 */
#include "database/tests/QueryCatalogue.hpp"

#include "database/EntityUrn.hpp"
#include "database/LockedItemDao.hpp"
#include "database/RecentDao.hpp"
#include "platform/sql/Record.hpp"

#include <chrono>
#include <utility>

namespace TVKDB::testing {

namespace {

using namespace std::chrono_literals;

// Each call draws a fresh random id, so two playlists built with the same arguments are still
// distinct rows; the fields not taken as arguments stay nullopt and the processing state stays
// none.
PlaylistDao makePlaylist(std::string name, std::optional<std::string> m3uUrl,
                         std::optional<std::string> ticketId) {
    return PlaylistDao{Uuid::random(),    std::move(name), std::move(ticketId),
                       std::move(m3uUrl), std::nullopt,    PlaylistProcesingState::none,
                       std::nullopt,      std::nullopt};
}

} // namespace

ChannelDao QueryCatalogue::makeChannel(const Uuid& sectionId, ChannelType type, std::string name,
                                       std::string nameRaw, std::string indexableName, std::int64_t order,
                                       bool isFavourite, std::optional<std::int64_t> season,
                                       std::optional<std::int64_t> episode) {
    std::string url = "http://stream.example/" + nameRaw;
    return ChannelDao{Uuid::random(),
                      std::move(indexableName),
                      order,
                      season,
                      episode,
                      std::move(url),
                      std::nullopt,
                      std::nullopt,
                      std::move(name),
                      std::move(nameRaw),
                      isFavourite,
                      sectionId,
                      type,
                      true};
}

// Every seeded row gets a random id. A test must therefore look ids up through the returned
// catalogue and never hard-code them.
QueryCatalogue QueryCatalogue::seed(QueryTestDatabase& database) {
    QueryCatalogue catalogue;
    PlaylistDao alpha = makePlaylist("Alpha", "http://alpha.example/list.m3u", std::nullopt);
    // Beta is the mirror of Alpha: no list URL, but the other optional string set, so both shapes
    // of playlist are stored.
    PlaylistDao beta = makePlaylist("Beta", std::nullopt, "T-1");
    catalogue.alpha = alpha.id;
    catalogue.beta = beta.id;

    // Binds each section to its playlist by id; order is the value listings sort on.
    auto section = [](const Uuid& playlist, std::string name, std::int64_t order) {
        return SectionDao{Uuid::random(), std::move(name), order, playlist};
    };
    // Kid's Corner has order 0, below every Alpha section, so a search across all playlists lists
    // it first.
    std::vector<SectionDao> sections{section(alpha.id, "News", 1), section(alpha.id, "Films", 2),
                                     section(alpha.id, "Series", 3), section(alpha.id, "Empty", 4),
                                     section(beta.id, "Kid's Corner", 0)};
    // These indices follow the initializer above; reordering that list without updating them would
    // attach the wrong ids to the catalogue names.
    catalogue.news = sections[0].id;
    catalogue.films = sections[1].id;
    catalogue.series = sections[2].id;
    catalogue.empty = sections[3].id;
    catalogue.kidsCorner = sections[4].id;

    using enum ChannelType;
    const Uuid news = catalogue.news, films = catalogue.films, series = catalogue.series,
               kids = catalogue.kidsCorner;
    // Order values restart inside each section, and Kid's Corner restarts at 1, so they are only
    // unique per section. The indexable names "ext", "EXT" and "Ext" differ only in case, and
    // "Lost", "BBC One" and "Hollow Bay" each appear under several raw names.
    std::vector<ChannelDao> channels{
        makeChannel(news, live, "BBC One", "BBC One", "bbc1", 1, true),
        makeChannel(news, live, "Das Erste", "Das Erste", "daserste", 2),
        makeChannel(news, live, "Local TV", "Local TV", "ext", 3),
        makeChannel(news, vod, "News Film", "News Film", "avi", 4),
        makeChannel(films, vod, "Alien", "Alien", "avi", 10, true),
        makeChannel(films, vod, "Brazil", "Brazil", "avi", 11),
        makeChannel(films, vod, "Casablanca", "Casablanca", "ext", 12),
        makeChannel(films, vod, "Dune", "Dune", "EXT", 13),
        makeChannel(films, vod, "Eraserhead", "Eraserhead", "Ext", 14),
        makeChannel(series, tvSerie, "Lost", "Lost S01E02", "avi", 20, false, 1, 2),
        makeChannel(series, tvSerie, "Lost", "Lost S01E01", "avi", 21, true, 1, 1),
        makeChannel(series, tvSerie, "Lost", "Lost S02E01", "avi", 22, false, 2, 1),
        makeChannel(series, tvSerie, "Lost", "Lost Pilot", "avi", 23),
        makeChannel(series, tvSerie, "Hollow Bay", "Hollow Bay S01E01", "avi", 24, false, 1, 1),
        makeChannel(series, tvSerie, "Hollow Bay", "Hollow Bay S01E02", "avi", 25, false, 1, 2),
        makeChannel(kids, live, "BBC One", "BBC One (Beta)", "bbc1", 1, true),
        makeChannel(kids, vod, "Mad Max", "Mad Max", "avi", 2, true),
        makeChannel(kids, tvSerie, "Lost", "Lost S03E01", "avi", 3, false, 3, 1),
        makeChannel(kids, live, "Kid's TV", "Kid's TV", "kids", 4),
        makeChannel(kids, vod, "Hollow Bay", "Hollow Bay (film)", "avi", 5),
    };
    // Both maps are keyed by nameRaw, which is distinct for every channel here. emplace keeps the
    // first entry for a duplicate key, so adding a channel with a repeated raw name would silently
    // lose it from the lookup.
    for (const auto& channel : channels) {
        catalogue.channels.emplace(channel.nameRaw, channel.id);
        catalogue.channelRecords.emplace(channel.nameRaw, channel);
    }

    // A fixed instant, cast to Date's own duration so that tests can compare stored dates for
    // exact equality.
    catalogue.recentBase =
        std::chrono::time_point_cast<Date::duration>(std::chrono::sys_days{2024y / 5 / 1} + 8h);
    // Every recent entry has position 0 and lies the given number of hours after recentBase, so a
    // larger hour count means a newer entry.
    auto recent = [&](EntityUrn urn, int hours) {
        return RecentDao{Uuid::random(), 0.0, std::move(urn),
                         catalogue.recentBase + std::chrono::hours(hours)};
    };
    // catalogue.channel uses map::at, so a raw name that is not seeded throws std::out_of_range
    // instead of producing an id.
    auto channelUrn = [&](const std::string& nameRaw) {
        return EntityUrn::fromUuid(catalogue.channel(nameRaw), EntityUrnType::channel);
    };

    // Playlists are saved before the sections that reference them, and sections before channels,
    // so every row's parent already exists when the row is inserted.
    database.write([&](platform::sql::Database& db) {
        platform::sql::save(db, alpha);
        platform::sql::save(db, beta);
        SectionDao::insertBatch(db, sections);
        ChannelDao::insertBatch(db, channels);

        // Locks are placed on the Alpha playlist, the Films section and the channels Das Erste and
        // Alien, so tests can tell each kind of lock apart.
        platform::sql::save(
            db, LockedItemDao{Uuid::random(), EntityUrn::fromUuid(alpha.id, EntityUrnType::playlist)});
        platform::sql::save(
            db, LockedItemDao{Uuid::random(), EntityUrn::fromUuid(catalogue.films, EntityUrnType::section)});
        platform::sql::save(db, LockedItemDao{Uuid::random(), channelUrn("Das Erste")});
        platform::sql::save(db, LockedItemDao{Uuid::random(), channelUrn("Alien")});

        // Hours 0 to 3 point at seeded channels, so among real channels Kid's TV is the newest.
        platform::sql::save(db, recent(channelUrn("BBC One"), 0));
        platform::sql::save(db, recent(channelUrn("Alien"), 1));
        platform::sql::save(db, recent(channelUrn("Lost S02E01"), 2));
        platform::sql::save(db, recent(channelUrn("Kid's TV"), 3));
        // Hours 4 and 5 are the newest entries overall, but one points at a random channel id with
        // no row and the other at a section. A channel query that joins on recents must therefore
        // skip them.
        platform::sql::save(db, recent(EntityUrn::fromUuid(Uuid::random(), EntityUrnType::channel), 4));
        platform::sql::save(db, recent(EntityUrn::fromUuid(catalogue.news, EntityUrnType::section), 5));
    });
    return catalogue;
}

// Keeps only the display name, which repeats, so the three Alpha rows named "Lost" all read "Lost"
// here.
std::vector<std::string> namesOf(const std::vector<ChannelDao>& channels) {
    std::vector<std::string> names;
    for (const auto& channel : channels)
        names.push_back(channel.name);
    return names;
}

// Raw names are unique in the catalogue, so this tells apart rows that namesOf would merge, such
// as the Lost episodes.
std::vector<std::string> rawNamesOf(const std::vector<ChannelDao>& channels) {
    std::vector<std::string> names;
    for (const auto& channel : channels)
        names.push_back(channel.nameRaw);
    return names;
}

std::vector<std::string> namesOf(const std::vector<SectionDao>& sections) {
    std::vector<std::string> names;
    for (const auto& section : sections)
        names.push_back(section.name);
    return names;
}

std::vector<std::string> namesOf(const std::vector<PlaylistDao>& playlists) {
    std::vector<std::string> names;
    for (const auto& playlist : playlists)
        names.push_back(playlist.name);
    return names;
}

} // namespace TVKDB::testing
