#pragma once

#include "database/AppDatabase.hpp"
#include "database/Date.hpp"
#include "database/Uuid.hpp"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace bench {

// A large library in a database file of its own, in a temporary folder removed at the end: two
// playlists of 100 sections each, 1,000 channels per section (600 live, 300 films, 100 episodes of ten
// series), so 200,000 channels; the live channels share 60,000 guide names (two channels each), 50,000 of
// which have 20 programmes of two hours around today: 1,000,000 programmes.
class QueryLibrary {
public:
    static constexpr std::size_t sectionsPerPlaylist = 100;
    static constexpr std::size_t channelsPerSection = 1000;
    static constexpr std::size_t liveChannelsPerSection = 600;
    static constexpr std::size_t filmsPerSection = 300;
    static constexpr std::size_t guideNames = 60000;
    static constexpr std::size_t namesWithGuide = 50000;
    static constexpr std::size_t programmesPerName = 20;

    // guideListSize: how many live channels the guide reads are asked for (their names spread over all
    // names with programmes, as a channel list of a real playlist would be).
    QueryLibrary(TVKDB::Date now, std::size_t guideListSize);
    ~QueryLibrary();
    QueryLibrary(const QueryLibrary&) = delete;
    QueryLibrary& operator=(const QueryLibrary&) = delete;

    TVKDB::AppDatabase& database() { return *m_database; }
    TVKDB::Date now() const { return m_now; }
    const std::vector<TVKDB::Uuid>& sections() const { return m_sections; }
    // The guide names of the channel list whose guide is read.
    const std::vector<std::string>& guideNamesOfOneList() const { return m_listNames; }
    // Creates the indexes proposed for the guide reads and the section listings (not part of the schema).
    void createProposedIndexes();
    static const char* proposedIndexes();
    std::size_t channelCount() const { return m_channelCount; }
    std::size_t programmeCount() const { return m_programmeCount; }
    double secondsToBuild() const { return m_secondsToBuild; }

    // The SQL text of the latest statement that started with the prefix (after leading blanks).
    std::string lastStatement(const std::string& prefix) const;
    // "EXPLAIN QUERY PLAN" of an SQL text, one line per step.
    std::vector<std::string> queryPlan(const std::string& sql);

private:
    void build();

    std::filesystem::path m_folder;
    TVKDB::Date m_now;
    std::unique_ptr<TVKDB::AppDatabase> m_database;
    std::vector<TVKDB::Uuid> m_sections;
    std::vector<std::string> m_listNames;
    std::size_t m_channelCount = 0;
    std::size_t m_programmeCount = 0;
    double m_secondsToBuild = 0;

    struct Trace {
        std::mutex mutex;
        std::vector<std::string> statements;
    };
    std::shared_ptr<Trace> m_trace = std::make_shared<Trace>();
};

} // namespace bench
