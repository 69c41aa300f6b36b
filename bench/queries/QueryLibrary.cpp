/*
 * Builds a large benchmark database in a new temporary folder and answers questions about the SQL
 * run on it. The constructor creates the folder, chooses the guide names to read, and opens an
 * AppDatabase whose trace handler keeps the recent SQL texts in a shared Trace. It then fills the
 * database in build() and times that build. lastStatement searches the trace from newest to
 * oldest, and queryPlan asks SQLite for the plan of a given text. The destructor closes the
 * database before deleting its folder.
 */
#include "bench/queries/QueryLibrary.hpp"

#include "database/ChannelDao.hpp"
#include "database/LocalDay.hpp"
#include "database/PlaylistDao.hpp"
#include "database/ProgrammeDao.hpp"
#include "database/SectionDao.hpp"
#include "platform/sql/Record.hpp"

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace bench {

namespace {

using namespace std::chrono_literals;
using TVKDB::ChannelDao;
using TVKDB::ChannelType;
using TVKDB::Uuid;

std::filesystem::path makeTemporaryFolder() {
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so the string must be
    // writable and end in those six characters.
    std::string pattern = (std::filesystem::temp_directory_path() / "taloven-bench-queries-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

std::string guideName(std::size_t index) {
    return "guide-" + std::to_string(index);
}

} // namespace

QueryLibrary::QueryLibrary(TVKDB::Date now, std::size_t guideListSize)
    : m_folder(makeTemporaryFolder())
    , m_now(now) {
    // Spreads the chosen names evenly over the names that have programmes. With 500 channels, i ×
    // 50000 / 500 gives guide-0, guide-100, and so on up to guide-49900. Above 50,000 channels,
    // names repeat.
    for (std::size_t i = 0; i < guideListSize; ++i)
        m_listNames.push_back(guideName(i * namesWithGuide / guideListSize));
    TVKDB::AppDatabaseSettings settings;
    settings.baseDirectory = m_folder;
    settings.log = [](TVKDB::LogLevel, std::string_view) {
    };
    settings.sqlTrace = "";
    // The handler holds its own shared_ptr to the Trace, so the Trace outlives the handler. Once
    // the list holds more than 64 texts, the oldest 32 are dropped: 65 become 33 before the new
    // one is added. The mutex orders this against lastStatement.
    settings.traceHandler = [trace = m_trace](std::string_view sql) {
        std::lock_guard lock(trace->mutex);
        if (trace->statements.size() > 64)
            trace->statements.erase(trace->statements.begin(), trace->statements.begin() + 32);
        trace->statements.emplace_back(sql);
    };
    m_database = std::make_unique<TVKDB::AppDatabase>(TVKDB::AppDatabase::open(settings));
    // Only build() is timed; opening the database is not.
    auto started = std::chrono::steady_clock::now();
    build();
    m_secondsToBuild = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

QueryLibrary::~QueryLibrary() {
    // The database is closed first so its files are no longer in use when the folder is removed.
    // The error_code keeps remove_all from throwing out of the destructor.
    m_database.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

// liveIndex runs across all sections and both playlists, which makes live names unique: 600 × 200
// = 120,000 live channels. liveIndex % 60000 then gives each guide name to two channels. order and
// sectionNumber are global as well. In a section, c below 600 is live, below 900 a film, and the
// rest are episodes.
void QueryLibrary::build() {
    std::vector<TVKDB::PlaylistDao> playlists;
    std::vector<TVKDB::SectionDao> sections;
    std::vector<ChannelDao> channels;
    channels.reserve(2 * sectionsPerPlaylist * channelsPerSection);
    std::size_t liveIndex = 0;
    for (std::size_t p = 0; p < 2; ++p) {
        playlists.push_back(TVKDB::PlaylistDao{Uuid::random(), "Playlist " + std::to_string(p), std::nullopt,
                                               "http://bench.example/" + std::to_string(p) + ".m3u", m_now,
                                               TVKDB::PlaylistProcesingState::none, std::nullopt,
                                               std::nullopt});
        for (std::size_t s = 0; s < sectionsPerPlaylist; ++s) {
            const std::size_t sectionNumber = p * sectionsPerPlaylist + s;
            TVKDB::SectionDao section{Uuid::random(), "Section " + std::to_string(sectionNumber),
                                      static_cast<std::int64_t>(s), playlists.back().id};
            sections.push_back(section);
            m_sections.push_back(section.id);
            for (std::size_t c = 0; c < channelsPerSection; ++c) {
                ChannelDao channel;
                channel.id = Uuid::random();
                channel.order = static_cast<std::int64_t>(sectionNumber * channelsPerSection + c);
                channel.url =
                    "http://bench.example/" + std::to_string(sectionNumber) + "/" + std::to_string(c);
                channel.sectionId = section.id;
                channel.isNew = true;
                if (c < liveChannelsPerSection) {
                    channel.channelType = ChannelType::live;
                    channel.indexableName = guideName(liveIndex % guideNames);
                    channel.name = "Channel " + std::to_string(liveIndex);
                    ++liveIndex;
                } else if (c < liveChannelsPerSection + filmsPerSection) {
                    channel.channelType = ChannelType::vod;
                    channel.indexableName = "avi";
                    channel.name = "Film " + std::to_string(channel.order);
                } else {
                    // For example, c = 937 is episode 37: series 3 of the section, season 1 + 7 /
                    // 5 = 2, episode 1 + 37 % 5 = 3. Each series thus has two seasons of five
                    // episodes.
                    const std::size_t episode = c - liveChannelsPerSection - filmsPerSection;
                    channel.channelType = ChannelType::tvSerie;
                    channel.indexableName = "avi";
                    channel.name =
                        "Series " + std::to_string(sectionNumber) + "-" + std::to_string(episode / 10);
                    channel.seasonNumber = 1 + static_cast<std::int64_t>(episode % 10) / 5;
                    channel.episodeNumber = 1 + static_cast<std::int64_t>(episode % 5);
                }
                channel.nameRaw = channel.name;
                channels.push_back(std::move(channel));
            }
        }
    }
    // Playlists, sections and channels go in one write, so sections exist before the channels that
    // refer to them.
    m_database->write([&](platform::sql::Database& db) {
        for (const auto& playlist : playlists)
            platform::sql::save(db, playlist);
        TVKDB::SectionDao::insertBatch(db, sections);
        TVKDB::ChannelDao::insertBatch(db, channels);
    });
    m_channelCount = channels.size();
    // The channel rows are freed before the programmes are built, so both lists are never held in
    // memory at the same time.
    channels.clear();
    channels.shrink_to_fit();

    // Two-hour programmes from 20:00 yesterday on, so that every moment of today has a current and a next
    // one.
    const TVKDB::Date first = TVKDB::LocalDay::startOfDay(m_now) - 4h;
    // 5,000 names × 20 programmes gives 100,000 rows per write, so ten writes reach 1,000,000.
    constexpr std::size_t namesPerWrite = 5000;
    for (std::size_t from = 0; from < namesWithGuide; from += namesPerWrite) {
        std::vector<TVKDB::ProgrammeDao> programmes;
        programmes.reserve(namesPerWrite * programmesPerName);
        for (std::size_t n = from; n < from + namesPerWrite && n < namesWithGuide; ++n) {
            for (std::size_t k = 0; k < programmesPerName; ++k) {
                const TVKDB::Date start = first + std::chrono::hours(2 * k);
                programmes.emplace_back(Uuid::random(), guideName(n), "Programme " + std::to_string(k), start,
                                        start + 2h, false, "A summary of the programme", std::nullopt, "en");
            }
        }
        m_database->write(
            [&](platform::sql::Database& db) { TVKDB::ProgrammeDao::insertBatch(programmes, db); });
        m_programmeCount += programmes.size();
    }
}

const char* QueryLibrary::proposedIndexes() {
    // IF NOT EXISTS lets the indexes be created more than once without error. The programme index
    // uses COLLATE NOCASE because SQLite only uses an index for a comparison with the same
    // collation, and the guide queries compare IndexableName with COLLATE NOCASE.
    return "CREATE INDEX IF NOT EXISTS index_DbProgramme_on_IndexableName_nocase_StartDate\n"
           "ON DbProgramme (IndexableName COLLATE NOCASE, StartDate);\n"
           "CREATE INDEX IF NOT EXISTS index_DbChannel_on_SectionId_ChannelType_Order\n"
           "ON DbChannel (SectionId, ChannelType, [Order]);\n"
           "CREATE INDEX IF NOT EXISTS index_DbSection_on_Id_nocase\n"
           "ON DbSection (Id COLLATE NOCASE);";
}

void QueryLibrary::createProposedIndexes() {
    m_database->write([](platform::sql::Database& db) { db.execute(proposedIndexes()); });
}

std::string QueryLibrary::lastStatement(const std::string& prefix) const {
    std::lock_guard lock(m_trace->mutex);
    // Searches newest first and skips only leading spaces and newlines before comparing the
    // prefix. The search only sees the texts still kept in the trace, and returns an empty string
    // when none matches.
    for (auto it = m_trace->statements.rbegin(); it != m_trace->statements.rend(); ++it) {
        auto first = it->find_first_not_of(" \n");
        if (first != std::string::npos && it->compare(first, prefix.size(), prefix) == 0)
            return *it;
    }
    return {};
}

std::vector<std::string> QueryLibrary::queryPlan(const std::string& sql) {
    return m_database->read([&](platform::sql::Database& db) {
        std::vector<std::string> lines;
        // Unbound parameters read as NULL: the plan does not depend on their values.
        auto statement = db.makeStatement("EXPLAIN QUERY PLAN " + sql);
        for (const auto& row : statement.fetchAll())
            lines.push_back(row.get<std::string>("detail"));
        return lines;
    });
}

} // namespace bench
