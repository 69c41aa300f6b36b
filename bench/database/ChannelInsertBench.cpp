// Stores 200,000 channel rows in one write with the batch-insert pattern, and the same rows with a bare
// sqlite3 prepared-statement loop in one transaction, each into a fresh file with the app's schema.
// Prints both rates and their ratio (the batch pattern should reach at least half the bare rate).

#include "database/AppDatabase.hpp"
#include "database/BatchInsert.hpp"
#include "database/ChannelType.hpp"
#include "database/Uuid.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace TVKDB;
using Clock = std::chrono::steady_clock;

constexpr int channelCount = 200000;
constexpr int sectionCount = 200;
constexpr int rounds = 3;

constexpr const char* channelSql = "INSERT OR IGNORE INTO DbChannel(\n"
                                   "  Id,IndexableName,[Order],SeasonNumber,EpisodeNumber,\n"
                                   "  Url,PosterUrl,LogoUrl,Name,NameRaw,IsFavourite,SectionId,\n"
                                   "  ChannelType,IsNew)\n"
                                   "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

// The fields of a stored channel, as the app hands them to the batch insert.
struct Channel {
    Uuid id;
    std::string indexableName;
    int order;
    std::optional<int> seasonNumber;
    std::optional<int> episodeNumber;
    std::string url;
    std::optional<std::string> posterUrl;
    std::optional<std::string> logoUrl;
    std::string name;
    std::string nameRaw;
    bool isFavourite;
    Uuid sectionId;
    ChannelType channelType;
    bool isNew;
};

struct Fixture {
    std::vector<Uuid> sections;
    std::vector<Channel> channels;
};

Fixture makeFixture() {
    Fixture fixture;
    for (int s = 0; s < sectionCount; ++s)
        fixture.sections.push_back(Uuid::random());
    fixture.channels.reserve(channelCount);
    for (int i = 0; i < channelCount; ++i) {
        bool episode = i % 10 == 9;
        std::string name = "Channel " + std::to_string(i) + " HD";
        fixture.channels.push_back(
            Channel{Uuid::random(), episode ? "avi" : "channel" + std::to_string(i) + ".tv", i,
                    episode ? std::optional<int>(1 + i % 5) : std::nullopt,
                    episode ? std::optional<int>(1 + i % 20) : std::nullopt,
                    "http://panel.example.invalid:8080/live/user/pass/" + std::to_string(100000 + i) +
                        (episode ? ".mkv" : ".ts"),
                    std::nullopt, "http://logos.example.invalid/" + std::to_string(i) + ".png", name,
                    "#EXTINF:-1 " + name, false, fixture.sections[static_cast<std::size_t>(i % sectionCount)],
                    episode ? ChannelType::tvSerie : ChannelType::live, true});
    }
    return fixture;
}

// A fresh file with the app's schema, one playlist and the sections.
std::filesystem::path prepare(const std::filesystem::path& base, const Fixture& fixture) {
    AppDatabaseSettings settings;
    settings.baseDirectory = base;
    settings.launchArguments = {"-reset"};
    settings.log = nullptr;
    auto db = AppDatabase::open(settings);
    db.write([&](platform::sql::Database& c) {
        auto playlist = Uuid::random();
        c.execute("INSERT INTO DbPlaylist (Id, Name, PlaylistProcessingState) VALUES (?, 'Bench', 0)",
                  {playlist});
        for (std::size_t s = 0; s < fixture.sections.size(); ++s)
            c.execute("INSERT INTO DbSection (Id, Name, [Order], PlaylistId) VALUES (?, ?, ?, ?)",
                      {fixture.sections[s], "Section " + std::to_string(s), static_cast<int>(s), playlist});
    });
    return AppDatabase::databasePath(base);
}

double batchPattern(const std::filesystem::path& base, const Fixture& fixture) {
    prepare(base, fixture);
    AppDatabaseSettings settings;
    settings.baseDirectory = base;
    settings.log = nullptr;
    auto db = AppDatabase::open(settings);
    db.read([](platform::sql::Database&) {}); // the migration barrier is behind us
    auto start = Clock::now();
    db.write([&](platform::sql::Database& c) {
        insertBatch(c, channelSql, fixture.channels, [](platform::sql::Statement& s, const Channel& ch) {
            s.bind(ch.id, ch.indexableName, ch.order, ch.seasonNumber, ch.episodeNumber, ch.url, ch.posterUrl,
                   ch.logoUrl, ch.name, ch.nameRaw, ch.isFavourite, ch.sectionId, ch.channelType, ch.isNew);
        });
    });
    std::chrono::duration<double> elapsed = Clock::now() - start;
    return channelCount / elapsed.count();
}

void check(int result, sqlite3* db) {
    if (result != SQLITE_OK && result != SQLITE_DONE && result != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void bindOptional(sqlite3_stmt* statement, int index, const std::optional<std::string>& text) {
    if (text)
        bindText(statement, index, *text);
    else
        sqlite3_bind_null(statement, index);
}

void bindOptional(sqlite3_stmt* statement, int index, const std::optional<int>& value) {
    if (value)
        sqlite3_bind_int64(statement, index, *value);
    else
        sqlite3_bind_null(statement, index);
}

double bareLoop(const std::filesystem::path& base, const Fixture& fixture) {
    auto path = prepare(base, fixture);
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr), db);
    // The same connection settings as the app's writer.
    auto cache = AppDatabase::configuration({}).writerCacheSizeKiB.value_or(2000);
    std::string pragmas = "PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
                          "PRAGMA cache_size = -" +
                          std::to_string(cache) + ";";
    check(sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr), db);
    auto start = Clock::now();
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v3(db, channelSql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr), db);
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
    std::chrono::duration<double> elapsed = Clock::now() - start;
    sqlite3_close_v2(db);
    return channelCount / elapsed.count();
}

} // namespace

int main() {
    std::string pattern = (std::filesystem::temp_directory_path() / "taloven-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    std::filesystem::path base = pattern;
    try {
        auto fixture = makeFixture();
        double bestBatch = 0;
        double bestBare = 0;
        for (int round = 0; round < rounds; ++round) {
            bestBare = std::max(bestBare, bareLoop(base / "bare", fixture));
            bestBatch = std::max(bestBatch, batchPattern(base / "batch", fixture));
        }
        std::printf("channel insert, %d rows in one write (best of %d)\n", channelCount, rounds);
        std::printf("  bare prepared-statement loop: %10.0f rows/s\n", bestBare);
        std::printf("  batch-insert pattern:         %10.0f rows/s\n", bestBatch);
        std::printf("  ratio batch/bare:             %10.2f (target >= 0.50)\n", bestBatch / bestBare);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        std::filesystem::remove_all(base);
        return 1;
    }
    std::filesystem::remove_all(base);
    return 0;
}
