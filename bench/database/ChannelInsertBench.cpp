// Stores a 200,000-channel playlist (300 sections, names and addresses shaped like a panel's) in one
// write, side by side in one run, best of three each:
// - today's form: ChannelDao::insertBatch on the schema of the first four migrations, random ids in
//   playlist order, the log copied into the file inside the commit (SQLite's automatic checkpoint);
// - the new form: the fully migrated schema, ids ascending along the playlist (as PlaylistStoreBatch
//   hands them out), the log copied by the pool's checkpointer after the write returned, SQLite's
//   memory statistics off (today's form runs in a child process, where they are still on), values
//   bound straight to SQLite, and the 16 KiB pages of a new file;
// - the last session's form (the new form with values bound through argument values and 4 KiB pages),
//   and each of this session's two levers on its own over it;
// - with --levers, each lever on its own over today's form, and two that were not taken (a bigger
//   writer cache, memory-mapped I/O, rows sorted by Id);
// - a bare sqlite3 prepared-statement loop in one transaction on the new schema (the batch pattern
//   should reach at least half its rate).
// Each round writes into a fresh file. The machine's load moves all figures alike; compare the ratios.

#include "database/AppDatabase.hpp"
#include "database/ChannelDao.hpp"
#include "database/ChannelType.hpp"
#include "database/Uuid.hpp"
#include "platform/sql/DatabasePool.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace TVKDB;
using Clock = std::chrono::steady_clock;

constexpr std::size_t channelCount = 200000;
constexpr std::size_t liveGroups = 240;
constexpr std::size_t filmGroups = 40;
constexpr std::size_t seriesGroups = 20;
constexpr int rounds = 3;

constexpr const char* lastLandedMigration = "drop-unused-p3";

struct Fixture {
    Uuid playlist = Uuid::random();
    std::vector<Uuid> sections;
    // Grouped by section, in playlist order within each, as the app hands them over.
    std::vector<ChannelDao> channels;
};

Fixture makeFixture() {
    Fixture fixture;
    const std::size_t groups = liveGroups + filmGroups + seriesGroups;
    for (std::size_t s = 0; s < groups; ++s)
        fixture.sections.push_back(Uuid::random());
    std::vector<std::vector<ChannelDao>> bySection(groups);
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
    for (std::size_t i = 0; i < channelCount; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const auto roll = (state >> 33) % 100;
        const auto n = std::to_string(i);
        ChannelDao channel;
        channel.id = Uuid::random();
        channel.isNew = true;
        std::size_t group = 0;
        if (roll < 65) {
            group = (state >> 40) % liveGroups;
            channel.indexableName = "channel" + n + ".tv";
            channel.name = channel.nameRaw = "Channel " + n + " HD";
            channel.url = "http://panel.example.com:8080/live/user123/pass456/" + n + ".ts";
            channel.logoUrl = "http://logos.example.com/" + n + ".png";
        } else if (roll < 90) {
            group = liveGroups + (state >> 40) % filmGroups;
            channel.indexableName = "avi";
            channel.name = channel.nameRaw = "Film " + n + " (2019)";
            channel.url =
                "http://panel.example.com:8080/movie/user123/pass456/" + n + (i % 2 ? ".mkv" : ".mp4");
            channel.logoUrl = "http://posters.example.com/" + n + ".jpg";
            channel.channelType = ChannelType::vod;
        } else {
            const auto show = (state >> 40) % 2000;
            group = liveGroups + filmGroups + show % seriesGroups;
            channel.indexableName = "avi";
            channel.name = "Show " + std::to_string(show);
            channel.nameRaw = channel.name + " S0" + std::to_string(1 + i % 5) + " E" +
                              std::to_string(1 + i % 24) + " (" + n + ")";
            channel.url = "http://panel.example.com:8080/series/user123/pass456/" + n + ".mkv";
            channel.seasonNumber = static_cast<std::int64_t>(1 + i % 5);
            channel.episodeNumber = static_cast<std::int64_t>(1 + i % 24);
            channel.channelType = ChannelType::tvSerie;
        }
        channel.sectionId = fixture.sections[group];
        channel.order = static_cast<std::int64_t>(bySection[group].size());
        bySection[group].push_back(std::move(channel));
    }
    fixture.channels.reserve(channelCount);
    for (auto& section : bySection)
        for (auto& channel : section)
            fixture.channels.push_back(std::move(channel));
    return fixture;
}

// A fresh file migrated up to `upTo` (all migrations when absent), with the playlist and its sections.
std::filesystem::path prepare(const std::filesystem::path& folder, const Fixture& fixture,
                              std::optional<std::string_view> upTo, int pageSize) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto path = folder / "bench.sqlite";
    auto configuration = AppDatabase::configuration({});
    configuration.newFilePageSize = pageSize;
    platform::sql::DatabasePool pool(path.string(), configuration);
    AppDatabase::migrator().migrate(pool, upTo);
    pool.write([&](platform::sql::Database& c) {
        c.execute("INSERT INTO DbPlaylist (Id, Name, PlaylistProcessingState) VALUES (?, 'Bench', 0)",
                  {fixture.playlist});
        for (std::size_t s = 0; s < fixture.sections.size(); ++s)
            c.execute(
                "INSERT INTO DbSection (Id, Name, [Order], PlaylistId) VALUES (?, ?, ?, ?)",
                {fixture.sections[s], "Section " + std::to_string(s), static_cast<int>(s), fixture.playlist});
    });
    return path;
}

struct Form {
    const char* name;
    std::optional<std::string_view> upTo;
    std::optional<std::int64_t> cacheKiB;
    std::optional<std::int64_t> mmapBytes;
    std::function<std::vector<ChannelDao>(const std::vector<ChannelDao>&)> reorder;
    bool checkpointInCommit = false;
    // Values bound straight to SQLite, as now, or through argument values with the statement's text
    // copied for each, as before.
    bool directBinding = false;
    // Files made before have SQLite's 4 KiB pages; new ones 16 KiB.
    int pageSize = 4096;
};

constexpr std::string_view channelInsertSql = "INSERT OR IGNORE INTO DbChannel(\n"
                                              "  Id,IndexableName,[Order],SeasonNumber,EpisodeNumber,\n"
                                              "  Url,PosterUrl,LogoUrl,Name,NameRaw,IsFavourite,SectionId,\n"
                                              "  ChannelType,IsNew)\n"
                                              "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

// ChannelDao::insertBatch as it bound before: every value through a platform::sql::Value (strings
// aside), and the statement's text copied for each bound value.
void insertBindingThroughValues(platform::sql::Database& database, const std::vector<ChannelDao>& channels) {
    auto& statement = database.cachedStatement(channelInsertSql);
    for (const auto& c : channels) {
        statement.clearBindings();
        int index = 0;
        const auto text = [&](const std::string& value) {
            (void)statement.sql();
            statement.bindText(++index, value);
        };
        const auto value = [&](const platform::sql::Value& bound) {
            (void)statement.sql();
            statement.bindValue(++index, bound);
        };
        value(c.id);
        text(c.indexableName);
        value(c.order);
        value(c.seasonNumber);
        value(c.episodeNumber);
        text(c.url);
        value(c.posterUrl);
        value(c.logoUrl);
        text(c.name);
        text(c.nameRaw);
        value(c.isFavourite);
        value(c.sectionId);
        value(c.channelType);
        value(c.isNew);
        try {
            statement.execute();
        } catch (const std::exception&) {
            // The benchmark's rows never fail.
        }
    }
}

// Rows per second of ChannelDao::insertBatch in one write, commit included.
double timedWrite(const std::filesystem::path& folder, const Fixture& fixture, const Form& form) {
    const auto path = prepare(folder, fixture, form.upTo, form.pageSize);
    const auto channels = form.reorder ? form.reorder(fixture.channels) : fixture.channels;
    auto configuration = AppDatabase::configuration({});
    if (form.cacheKiB)
        configuration.writerCacheSizeKiB = form.cacheKiB;
    if (form.mmapBytes) {
        const std::string pragma = "PRAGMA mmap_size = " + std::to_string(*form.mmapBytes);
        configuration.setupSteps.push_back([pragma](platform::sql::Database& c) { c.execute(pragma); });
    }
    platform::sql::DatabasePool pool(path.string(), configuration);
    if (form.checkpointInCommit) {
        // SQLite's automatic checkpoint takes back the commit hook that the pool's checkpointer uses.
        pool.writeWithoutTransaction(
            [](platform::sql::Database& c) { c.execute("PRAGMA wal_autocheckpoint = 1000"); });
    }
    pool.read([](platform::sql::Database&) {});
    const auto start = Clock::now();
    pool.write([&](platform::sql::Database& c) {
        if (form.directBinding)
            ChannelDao::insertBatch(c, channels);
        else
            insertBindingThroughValues(c, channels);
    });
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    const auto stored =
        pool.read([](platform::sql::Database& c) { return c.fetchInt("SELECT COUNT(*) FROM DbChannel"); });
    if (stored != static_cast<std::int64_t>(channelCount))
        throw std::runtime_error(std::string(form.name) + " stored " + std::to_string(stored.value_or(-1)) +
                                 " rows");
    return static_cast<double>(channelCount) / elapsed.count();
}

void check(int result, sqlite3* db) {
    if (result != SQLITE_OK && result != SQLITE_DONE && result != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

template <class T>
void bindOptional(sqlite3_stmt* statement, int index, const std::optional<T>& value) {
    if (!value)
        sqlite3_bind_null(statement, index);
    else if constexpr (std::is_same_v<T, std::string>)
        bindText(statement, index, *value);
    else
        sqlite3_bind_int64(statement, index, *value);
}

double bareLoop(const std::filesystem::path& folder, const Fixture& fixture) {
    const auto path = prepare(folder, fixture, std::nullopt, 16384);
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr), db);
    const auto cache = AppDatabase::configuration({}).writerCacheSizeKiB.value_or(2000);
    const std::string pragmas =
        "PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
        "PRAGMA cache_size = -" +
        std::to_string(cache) + ";";
    check(sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr), db);
    const auto start = Clock::now();
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v3(
              db,
              "INSERT OR IGNORE INTO DbChannel(Id,IndexableName,[Order],SeasonNumber,EpisodeNumber,"
              "Url,PosterUrl,LogoUrl,Name,NameRaw,IsFavourite,SectionId,ChannelType,IsNew) "
              "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
              -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr),
          db);
    for (const auto& ch : fixture.channels) {
        bindText(statement, 1, ch.id.lowercaseString());
        bindText(statement, 2, ch.indexableName);
        sqlite3_bind_int64(statement, 3, ch.order);
        bindOptional(statement, 4, ch.seasonNumber);
        bindOptional(statement, 5, ch.episodeNumber);
        bindText(statement, 6, ch.url);
        bindOptional(statement, 7, ch.posterUrl);
        bindOptional(statement, 8, ch.logoUrl);
        bindText(statement, 9, ch.name);
        bindText(statement, 10, ch.nameRaw);
        sqlite3_bind_int(statement, 11, ch.isFavourite ? 1 : 0);
        bindText(statement, 12, ch.sectionId.lowercaseString());
        sqlite3_bind_int(statement, 13, static_cast<int>(ch.channelType));
        sqlite3_bind_int(statement, 14, ch.isNew ? 1 : 0);
        check(sqlite3_step(statement), db);
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    sqlite3_close_v2(db);
    return static_cast<double>(channelCount) / elapsed.count();
}

std::vector<ChannelDao> sortedById(const std::vector<ChannelDao>& channels) {
    auto sorted = channels;
    std::sort(sorted.begin(), sorted.end(), [](const ChannelDao& a, const ChannelDao& b) {
        return a.id.lowercaseString() < b.id.lowercaseString();
    });
    return sorted;
}

// The same ids handed out in ascending order along the playlist: the primary key grows at its end.
std::vector<ChannelDao> ascendingIds(const std::vector<ChannelDao>& channels) {
    auto reassigned = channels;
    std::vector<std::string> ids;
    for (const auto& channel : channels)
        ids.push_back(channel.id.lowercaseString());
    std::sort(ids.begin(), ids.end());
    for (std::size_t i = 0; i < ids.size(); ++i)
        reassigned[i].id = *Uuid::parse(ids[i]);
    return reassigned;
}

} // namespace

// Today's form in a process of its own, where SQLite keeps its memory statistics on as it did: that
// switch is process-wide and set before SQLite starts. Prints the rate.
int todayFormOnce(const std::filesystem::path& base) {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 1);
    sqlite3_initialize();
    const auto fixture = makeFixture();
    const Form today{"today's form", lastLandedMigration, {}, {}, {}, true};
    std::printf("%f\n", timedWrite(base / "today", fixture, today));
    return 0;
}

double todayFormInChild(const std::filesystem::path& base) {
    const std::string command =
        "/proc/" + std::to_string(getpid()) + "/exe --today-form-once '" + base.string() + "'";
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr)
        throw std::runtime_error("cannot run today's form");
    double rate = 0;
    const int read = std::fscanf(child, "%lf", &rate);
    if (pclose(child) != 0 || read != 1)
        throw std::runtime_error("today's form failed");
    return rate;
}

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--today-form-once")
        return todayFormOnce(argv[2]);
    const bool levers = argc > 1 && std::string(argv[1]) == "--levers";
    std::string pattern = (std::filesystem::temp_directory_path() / "taloven-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path base = pattern;
    try {
        const auto fixture = makeFixture();
        const std::optional<std::string_view> all;
        std::vector<Form> forms = {
            {"today's form, memory statistics off", lastLandedMigration, {}, {}, {}, true},
            {"new form", all, {}, {}, ascendingIds, false, true, 16384},
            {"last session's form (values, 4 KiB pages)", all, {}, {}, ascendingIds, false},
            {"  last session + values bound directly", all, {}, {}, ascendingIds, false, true},
            {"  last session + 16 KiB pages", all, {}, {}, ascendingIds, false, false, 16384},
        };
        if (levers) {
            forms.push_back({"  today + fifth migration's indexes", all, {}, {}, {}, true});
            forms.push_back({"  today + ids ascending along the playlist",
                             lastLandedMigration,
                             {},
                             {},
                             ascendingIds,
                             true});
            forms.push_back({"  today + checkpoint off the commit", lastLandedMigration, {}, {}, {}, false});
            forms.push_back({"  today + writer cache 256 MiB (not taken)",
                             lastLandedMigration,
                             256 * 1024,
                             {},
                             {},
                             true});
            forms.push_back({"  today + mmap 256 MiB (not taken)",
                             lastLandedMigration,
                             {},
                             std::int64_t{256} << 20,
                             {},
                             true});
            forms.push_back(
                {"  today + rows sorted by Id (not taken)", lastLandedMigration, {}, {}, sortedById, true});
        }
        std::vector<double> best(forms.size(), 0);
        double bestBare = 0;
        double bestToday = 0;
        for (int round = 0; round < rounds; ++round) {
            bestToday = std::max(bestToday, todayFormInChild(base));
            for (std::size_t f = 0; f < forms.size(); ++f)
                best[f] = std::max(best[f], timedWrite(base / "form", fixture, forms[f]));
            bestBare = std::max(bestBare, bareLoop(base / "bare", fixture));
        }
        std::printf("channel write, %zu rows in one write, commit included (best of %d, side by side)\n",
                    channelCount, rounds);
        std::printf("  %-44s %9.0f rows/s  %6.3f s\n", "today's form (own process, as it ran)", bestToday,
                    static_cast<double>(channelCount) / bestToday);
        for (std::size_t f = 0; f < forms.size(); ++f)
            std::printf("  %-44s %9.0f rows/s  %6.3f s  ratio to the first %5.2f\n", forms[f].name, best[f],
                        static_cast<double>(channelCount) / best[f], best[f] / best[0]);
        std::printf("  %-44s %9.0f rows/s  %6.3f s\n", "bare prepared-statement loop (new schema)", bestBare,
                    static_cast<double>(channelCount) / bestBare);
        std::printf("  ratio new form / today:  %.2f (target >= 2.00)\n", best[1] / bestToday);
        std::printf("  ratio new form / last session's form:  %.2f\n", best[1] / best[2]);
        std::printf("  SQLite's memory statistics off (today's form, own process / in this one): %.2f\n",
                    best[0] / bestToday);
        std::printf("  ratio new form / bare:   %.2f (target >= 0.50)\n", best[1] / bestBare);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        std::filesystem::remove_all(base);
        return 1;
    }
    std::filesystem::remove_all(base);
    return 0;
}
