/*
 * Builds a database file for the guide-view bench once per local day and programme count, caches
 * it in a folder under `cacheFolder`, and opens it. The constructor looks for a "complete" marker.
 * If it is absent, the constructor removes folders of other days, builds into a ".partial" folder,
 * renames that into place and only then writes the marker, so an interrupted build is redone.
 * `build` writes one playlist, one section and `listedChannels` live channels. It then writes
 * their continuous programmes from `programmesOf`, one transaction per day, and fills up to the
 * requested count with programmes under names that belong to no listed channel.
 */
#include "bench/guideview/GuideViewDatabase.hpp"

#include "database/ChannelDao.hpp"
#include "database/LocalDay.hpp"
#include "database/PlaylistDao.hpp"
#include "database/ProgrammeDao.hpp"
#include "database/SectionDao.hpp"
#include "platform/sql/Record.hpp"

#include <array>
#include <chrono>
#include <ctime>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace bench {

namespace {

using namespace std::chrono_literals;
using TVKDB::Date;
using TVKDB::LocalDay;
using TVKDB::ProgrammeDao;
using TVKDB::Uuid;

// Parsed both for `m_sectionId` and for the stored section row, so the id matches even when the
// file comes from the cache.
constexpr std::string_view sectionIdText = "6f1c2a52-7d0e-4c39-9a57-1b2f0c5e8d41";
// Programmes cover days -5 to 5 around today; `dayStarts` also holds day 6, which serves as the
// end bound.
constexpr int furthestDay = 5;
constexpr std::size_t rowsPerWrite = 50000;

// Both tables have eight entries and are indexed by k modulo eight, so each channel cycles through
// the same eight programmes, 450 minutes per cycle.
const std::array<std::chrono::minutes, 8> lengths{30min, 60min, 45min, 90min, 15min, 120min, 30min, 60min};
const std::array<const char*, 8> titles{"Morning News",
                                        "The Weather",
                                        "Documentary: Life in the Deep Sea",
                                        "Film: The Long Road Home Through the Mountains",
                                        "Headlines",
                                        "Live Football: Second Division",
                                        "Cooking Together",
                                        "Late Talk"};

// Gives the folder-name prefix, so the cache turns over with each local day.
std::string localDateText(Date date) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(date));
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// The starts of the local days from furthestDay before today to furthestDay + 1 after it.
std::map<int, Date> dayStarts(Date now) {
    std::map<int, Date> starts{{0, LocalDay::startOfDay(now)}};
    for (int day = 1; day <= furthestDay + 1; ++day)
        starts[day] = LocalDay::startOfNextDay(starts[day - 1]);
    // Stepping one hour back from the next day's start lands inside the previous day, whatever
    // that day's length, and `startOfDay` then gives its start.
    for (int day = -1; day >= -furthestDay; --day)
        starts[day] = LocalDay::startOfDay(starts[day + 1] - 1h);
    return starts;
}

std::string listedName(std::size_t channel) {
    return "guide-" + std::to_string(channel);
}

// A listed channel's programmes over all the days, continuous, each under the day its start lies in.
std::map<int, std::vector<ProgrammeDao>> programmesOf(std::size_t channel,
                                                      const std::map<int, Date>& starts) {
    std::map<int, std::vector<ProgrammeDao>> byDay;
    const Date end = starts.at(furthestDay + 1);
    // Staggers the channels: channel 5 starts (5 * 7) % 30 = 5 minutes after the first day's
    // start.
    Date start = starts.at(-furthestDay) + std::chrono::minutes((channel * 7) % 30);
    int day = -furthestDay;
    // Channels also start at different points of the cycle: channel 3 opens with the 90-minute
    // film.
    for (std::size_t k = channel % lengths.size(); start < end; ++k) {
        // A programme that crosses midnight stays under the day its start lies in; the last one
        // may end after the end bound.
        while (start >= starts.at(day + 1))
            ++day;
        const Date stop = start + lengths[k % lengths.size()];
        byDay[day].emplace_back(Uuid::random(), listedName(channel), titles[k % titles.size()], start, stop,
                                false, "What the programme is about, in a sentence or two.", std::nullopt,
                                "en");
        start = stop;
    }
    return byDay;
}

// Inserts the batch in one write and empties `rows` so the caller can refill it.
void write(TVKDB::AppDatabase& database, std::vector<ProgrammeDao>& rows) {
    database.write([&](platform::sql::Database& c) { ProgrammeDao::insertBatch(rows, c); });
    rows.clear();
}

} // namespace

GuideViewDatabase::GuideViewDatabase(const std::filesystem::path& cacheFolder, std::size_t programmes)
    : m_sectionId(*Uuid::parse(sectionIdText)) {
    const auto day = localDateText(ProgrammeDao::currentDate());
    const auto folder = cacheFolder / (day + "-" + std::to_string(programmes));
    const auto marker = folder / "complete";
    // The marker is written last, so a folder without it is treated as unbuilt.
    if (!std::filesystem::exists(marker)) {
        std::error_code ignored;
        // The files of other days are of no use any more.
        if (std::filesystem::exists(cacheFolder)) {
            for (const auto& entry : std::filesystem::directory_iterator(cacheFolder)) {
                // Keeps every entry that begins with today's date, including files of other
                // counts.
                if (entry.path().filename().string().rfind(day, 0) != 0)
                    std::filesystem::remove_all(entry.path(), ignored);
            }
        }
        const auto partial = cacheFolder / (day + "-" + std::to_string(programmes) + ".partial");
        // An earlier interrupted build may have left this folder behind.
        std::filesystem::remove_all(partial, ignored);
        std::filesystem::create_directories(partial);
        const auto started = std::chrono::steady_clock::now();
        build(partial, programmes);
        m_secondsToBuild = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // Clears any unmarked folder of the same name so the rename can take its place.
        std::filesystem::remove_all(folder, ignored);
        std::filesystem::rename(partial, folder);
        std::ofstream(marker) << "built\n";
    }
    m_database = std::make_unique<TVKDB::AppDatabase>(open(folder));
    // The count is read back from the file, so it is also correct for a cached file.
    m_programmeCount = m_database->read([](platform::sql::Database& c) {
        return std::size_t(c.fetchAll<std::int64_t>("SELECT COUNT(*) FROM DbProgramme").at(0));
    });
}

TVKDB::AppDatabase GuideViewDatabase::open(const std::filesystem::path& baseDirectory) {
    TVKDB::AppDatabaseSettings settings;
    settings.baseDirectory = baseDirectory;
    // Discards every log message.
    settings.log = [](TVKDB::LogLevel, std::string_view) {
    };
    return TVKDB::AppDatabase::open(settings);
}

void GuideViewDatabase::build(const std::filesystem::path& baseDirectory, std::size_t programmes) {
    auto database = open(baseDirectory);
    const TVKDB::PlaylistDao playlist{Uuid::random(), "Bench",
                                      std::nullopt,   "http://playlists.invalid/bench.m3u",
                                      std::nullopt,   TVKDB::PlaylistProcesingState::none,
                                      std::nullopt,   std::nullopt};
    const TVKDB::SectionDao section{*Uuid::parse(sectionIdText), "News", 0, playlist.id};
    std::vector<TVKDB::ChannelDao> channels;
    for (std::size_t number = 0; number < listedChannels; ++number) {
        TVKDB::ChannelDao row;
        row.id = Uuid::random();
        row.indexableName = listedName(number);
        row.order = std::int64_t(number);
        row.url = "http://streams.invalid/" + std::to_string(number) + ".ts";
        row.name = "Channel " + std::to_string(number + 1);
        row.nameRaw = row.name;
        row.sectionId = section.id;
        row.channelType = TVKDB::ChannelType::live;
        channels.push_back(std::move(row));
    }
    database.write([&](platform::sql::Database& c) {
        platform::sql::save(c, playlist);
        TVKDB::SectionDao::insertBatch(c, {section});
        TVKDB::ChannelDao::insertBatch(c, channels);
    });

    // The listed channels: today, yesterday and tomorrow always, then further days while the count
    // allows a whole day of every channel.
    const auto starts = dayStarts(ProgrammeDao::currentDate());
    std::vector<std::map<int, std::vector<ProgrammeDao>>> listed;
    for (std::size_t channel = 0; channel < listedChannels; ++channel)
        listed.push_back(programmesOf(channel, starts));
    std::size_t written = 0;
    std::vector<ProgrammeDao> rows;
    // Days 0, -1 and 1 are always written, even past the count. The other days alternate outward
    // and are written only if the whole day fits. For example, with 90,000 written, a day of
    // 12,000 and a count of 100,000, the loop stops.
    for (const int day : {0, -1, 1, 2, -2, 3, -3, 4, -4, 5, -5}) {
        std::size_t ofDay = 0;
        for (const auto& channel : listed)
            ofDay += channel.count(day) ? channel.at(day).size() : 0;
        // `break` rather than `continue`: once a day does not fit, no later day is written, even a
        // smaller one.
        if (day != 0 && day != -1 && day != 1 && written + ofDay > programmes)
            break;
        for (auto& channel : listed) {
            if (!channel.count(day))
                continue;
            for (auto& programme : channel.at(day))
                rows.push_back(std::move(programme));
        }
        written += ofDay;
        write(database, rows);
    }

    // The rest: guide names of no listed channel, a week of half-hour programmes each.
    const Date first = starts.at(-3);
    // Each filler name gets 7 * 48 = 336 half-hour programmes, one week. For k = 400: the name is
    // "elsewhere-1", and the programme starts 400 % 336 = 64 slots, 32 hours, after `first`.
    for (std::size_t k = 0; written < programmes; ++k, ++written) {
        const std::size_t name = k / (7 * 48);
        const Date start = first + std::chrono::minutes(30 * (k % (7 * 48)));
        rows.emplace_back(Uuid::random(), "elsewhere-" + std::to_string(name), titles[k % titles.size()],
                          start, start + 30min, false, "What the programme is about, in a sentence or two.",
                          std::nullopt, "en");
        // `rows` is empty on entry because `write` cleared it; filler is flushed every
        // `rowsPerWrite` rows, and the remainder is written after the loop.
        if (rows.size() == rowsPerWrite)
            write(database, rows);
    }
    if (!rows.empty())
        write(database, rows);
}

} // namespace bench
