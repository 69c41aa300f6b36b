#pragma once

#include "database/AppDatabase.hpp"
#include "database/Uuid.hpp"

#include <cstddef>
#include <filesystem>
#include <memory>

namespace bench {

// The database of the daily guide benchmark: one playlist with one section of 500 live channels (the
// list whose guide is shown), and `programmes` stored programmes in all. The listed channels always
// have the same programmes yesterday, today and tomorrow (15 to 120 minutes each, from a different
// minute on each channel); the rest of the count goes first to further days of the listed channels
// (up to five days either way) and then to guide names that no listed channel has (a week of
// half-hour programmes each). So a larger count changes what the guide's reads skip, never what they
// return.
//
// Building a million rows takes a while: the file is kept under `cacheFolder`, one per local day and
// count (the programmes are placed around today), and older days' files are removed.
class GuideViewDatabase {
public:
    static constexpr std::size_t listedChannels = 500;

    GuideViewDatabase(const std::filesystem::path& cacheFolder, std::size_t programmes);

    TVKDB::AppDatabase& database() { return *m_database; }
    const TVKDB::Uuid& sectionId() const { return m_sectionId; }
    // Seconds spent building the file in this run (0 when it came from the cache).
    double secondsToBuild() const { return m_secondsToBuild; }
    std::size_t programmeCount() const { return m_programmeCount; }

private:
    static void build(const std::filesystem::path& baseDirectory, std::size_t programmes);
    static TVKDB::AppDatabase open(const std::filesystem::path& baseDirectory);

    std::unique_ptr<TVKDB::AppDatabase> m_database;
    TVKDB::Uuid m_sectionId;
    double m_secondsToBuild = 0;
    std::size_t m_programmeCount = 0;
};

} // namespace bench
