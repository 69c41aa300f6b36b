#pragma once

#include "database/ChannelDao.hpp"
#include "database/ChannelType.hpp"
#include "database/Date.hpp"
#include "database/PlaylistDao.hpp"
#include "database/SectionDao.hpp"
#include "database/Uuid.hpp"
#include "database/tests/QueryTestDatabase.hpp"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace TVKDB::testing {

// The small library the query tests run on, stored through the batch inserts:
//
// "Alpha" (locked)                              "Beta"
//   News   (order 1): BBC One* bbc1 live         Kid's Corner (order 0):
//                     Das Erste (locked) live       BBC One* bbc1 live (same name as Alpha's)
//                     Local TV ext live             Mad Max* vod
//                     News Film avi vod             Lost S03E01 tvSerie
//   Films  (order 2, locked):                       Kid's TV kids live
//                     Alien* (locked) avi vod       Hollow Bay avi vod (a film named like the series)
//                     Brazil avi vod
//                     Casablanca ext / Dune EXT / Eraserhead Ext vod
//   Series (order 3): Lost S01E02, S01E01*, S02E01, Lost without numbers;
//                     Hollow Bay S01E01, S01E02
//   Empty  (order 4): no channels
// (* favourite). Recents, newest first: Kid's TV, Lost S02E01, Alien, BBC One (Alpha's), plus entries for
// a channel that does not exist and for a section, which match no channel.
struct QueryCatalogue {
    Uuid alpha, beta;
    Uuid news, films, series, empty, kidsCorner;
    // Channels by their raw name ("BBC One" is Alpha's, "BBC One (Beta)" Beta's).
    std::map<std::string, Uuid> channels;
    std::map<std::string, ChannelDao> channelRecords;
    // The time of the oldest recent entry; later ones follow at one-hour steps.
    Date recentBase{};

    Uuid channel(const std::string& nameRaw) const { return channels.at(nameRaw); }

    // Stores the library.
    static QueryCatalogue seed(QueryTestDatabase& database);

    static ChannelDao makeChannel(const Uuid& sectionId, ChannelType type, std::string name,
                                  std::string nameRaw, std::string indexableName, std::int64_t order,
                                  bool isFavourite = false, std::optional<std::int64_t> season = std::nullopt,
                                  std::optional<std::int64_t> episode = std::nullopt);
};

// The names of listed records, in list order.
std::vector<std::string> namesOf(const std::vector<ChannelDao>& channels);
std::vector<std::string> rawNamesOf(const std::vector<ChannelDao>& channels);
std::vector<std::string> namesOf(const std::vector<SectionDao>& sections);
std::vector<std::string> namesOf(const std::vector<PlaylistDao>& playlists);

} // namespace TVKDB::testing
