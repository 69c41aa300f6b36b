#include "database/AppDatabase.hpp"

#include "database/PlaylistProcesingState.hpp"
#include "database/Uuid.hpp"
#include "database/tests/LogLines.hpp"
#include "platform/sql/DatabasePool.hpp"
#include "platform/sql/tests/TemporaryFolder.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace TVKDB {
namespace {

using platform::sql::Database;
using platform::sql::testing::TemporaryFolder;
using testing::LogLines;

unsigned mode(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return 0;
    return info.st_mode & 0777;
}

class AppDatabaseTest : public ::testing::Test {
protected:
    AppDatabaseSettings settings(std::vector<std::string> arguments = {}) {
        AppDatabaseSettings s;
        s.baseDirectory = folder.path() / "container";
        s.launchArguments = std::move(arguments);
        s.log = log.sink();
        return s;
    }
    std::filesystem::path file() const { return folder.path() / "container" / "Database" / "Kivo.sqlite"; }

    static std::int64_t playlists(const AppDatabase& db) {
        return db.read(
            [](Database& c) { return c.fetchInt("SELECT COUNT(*) FROM DbPlaylist").value_or(-1); });
    }
    static void addPlaylist(const AppDatabase& db, const std::string& name) {
        db.write([&](Database& c) {
            c.execute("INSERT INTO DbPlaylist (Id, Name, PlaylistProcessingState) VALUES (?, ?, 0)",
                      {Uuid::random(), name});
        });
    }

    TemporaryFolder folder;
    LogLines log;
};

TEST_F(AppDatabaseTest, OpensTheFileInTheDatabaseFolderMigratesItAndLogs) {
    auto db = AppDatabase::open(settings());
    EXPECT_EQ(playlists(db), 0) << "the first access waits for the migration";
    EXPECT_EQ(log.snapshot(), (std::vector<std::string>{"info: database stored at " + file().string(),
                                                        "info: database migrated successfully"}));
    EXPECT_TRUE(std::filesystem::exists(file()));
    EXPECT_EQ(AppDatabase::databasePath(folder.path() / "container"), file());
    EXPECT_EQ(db.read([](Database& c) { return c.fetchInt("PRAGMA page_size"); }), 16384)
        << "a new file has the large pages of the playlist writes";
}

TEST_F(AppDatabaseTest, TheFolderAndTheFilesAreOwnerOnly) {
    std::filesystem::create_directories(folder.path() / "container" / "Database");
    std::filesystem::permissions(folder.path() / "container" / "Database", std::filesystem::perms::all);
    auto db = AppDatabase::open(settings());
    addPlaylist(db, "Home");
    EXPECT_EQ(mode(file().parent_path()), 0700u) << "an existing folder is tightened too";
    EXPECT_EQ(mode(file()), 0600u);
    auto wal = file().string() + "-wal";
    ASSERT_TRUE(std::filesystem::exists(wal));
    EXPECT_EQ(mode(wal), 0600u);
}

TEST_F(AppDatabaseTest, ASecondLaunchOnAMigratedFileLogsTheSameAndChangesNothing) {
    {
        auto db = AppDatabase::open(settings());
        addPlaylist(db, "Home");
    }
    auto before = log.snapshot();
    auto db = AppDatabase::open(settings());
    EXPECT_EQ(playlists(db), 1);
    auto lines = log.snapshot();
    EXPECT_EQ(
        std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before.size()), lines.end()),
        (std::vector<std::string>{"info: database stored at " + file().string(),
                                  "info: database migrated successfully"}));
}

TEST_F(AppDatabaseTest, OnlyTheExactResetArgumentRemovesTheDatabase) {
    struct Case {
        std::vector<std::string> arguments;
        bool removes;
    };
    const Case cases[] = {
        {{"-reset"}, true},   {{"--verbose", "-reset"}, true},
        {{"-Reset"}, false},  {{"reset"}, false},
        {{"--reset"}, false}, {{"-reset "}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.back());
        {
            auto db = AppDatabase::open(settings());
            addPlaylist(db, "Home " + std::to_string(playlists(db)));
        }
        auto countBefore = AppDatabase::open(settings()).read([](Database& c) {
            return c.fetchInt("SELECT COUNT(*) FROM DbPlaylist").value_or(-1);
        });
        ASSERT_GT(countBefore, 0);
        std::ofstream(file().parent_path() / "stray.txt") << "left by someone";

        auto db = AppDatabase::open(settings(c.arguments));
        EXPECT_EQ(playlists(db), c.removes ? 0 : countBefore);
        EXPECT_EQ(std::filesystem::exists(file().parent_path() / "stray.txt"), !c.removes)
            << "the whole folder goes";
        EXPECT_EQ(db.read([](Database& c) { return platform::sql::Migrator::appliedIdentifiers(c); }),
                  AppDatabase::migrator().registeredIdentifiers());
    }
}

TEST_F(AppDatabaseTest, ResetWithoutAnExistingFolderIsFine) {
    auto db = AppDatabase::open(settings({"-reset"}));
    EXPECT_EQ(playlists(db), 0);
}

TEST_F(AppDatabaseTest, SetupFailuresCarryTheStopMessage) {
    AppDatabaseSettings noContainer;
    noContainer.log = log.sink();
    try {
        AppDatabase::open(noContainer);
        ADD_FAILURE() << "opened without a container";
    } catch (const AppDatabaseSetupError& error) {
        EXPECT_STREQ(error.what(), "cannot obtain base directory path");
    }

    // The folder cannot be made: a file stands where the container should be.
    std::ofstream(folder.path() / "container") << "not a folder";
    try {
        AppDatabase::open(settings());
        ADD_FAILURE() << "opened below a file";
    } catch (const AppDatabaseSetupError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("unresolved error: ", 0), 0u) << error.what();
    }
}

TEST_F(AppDatabaseTest, AFileThatIsNoDatabaseFailsToOpen) {
    std::filesystem::create_directories(file().parent_path());
    std::ofstream(file()) << std::string(4096, 'x');
    try {
        AppDatabase::open(settings());
        ADD_FAILURE() << "opened a file that is no database";
    } catch (const AppDatabaseSetupError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("unresolved error: ", 0), 0u) << error.what();
    }
}

TEST_F(AppDatabaseTest, TheStatementTraceIsOnWheneverSqlTraceIsSetEvenEmpty) {
    struct Case {
        std::optional<std::string> sqlTrace;
        bool traces;
    };
    const Case cases[] = {{std::string(""), true}, {std::string("1"), true}, {std::nullopt, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sqlTrace ? "SQL_TRACE=" + *c.sqlTrace : "no SQL_TRACE");
        std::mutex mutex;
        std::vector<std::string> traced;
        auto s = settings({"-reset"});
        s.sqlTrace = c.sqlTrace;
        s.traceHandler = [&](std::string_view sql) {
            std::lock_guard lock(mutex);
            traced.emplace_back(sql);
        };
        {
            auto db = AppDatabase::open(s);
            db.write([](Database& c) {
                c.execute(
                    "INSERT INTO DbPlaylist (Id, Name, M3UUrl, PlaylistProcessingState) VALUES (?, ?, ?, 0)",
                    {Uuid::random(), "Panel", "http://user:secret-password@panel.invalid/get.php"});
            });
            db.read([](Database& c) { return c.fetchInt("SELECT COUNT(*) FROM DbPlaylist"); });
        }
        std::lock_guard lock(mutex);
        EXPECT_EQ(!traced.empty(), c.traces);
        for (const auto& sql : traced)
            EXPECT_EQ(sql.find("secret-password"), std::string::npos) << sql;
        if (c.traces) {
            EXPECT_NE(std::find(traced.begin(), traced.end(), "SELECT COUNT(*) FROM DbPlaylist"),
                      traced.end())
                << "readers trace too";
        }
    }
}

TEST_F(AppDatabaseTest, TheTraceDiscardsStatementsWhenNoHandlerIsGiven) {
    auto s = settings();
    s.sqlTrace = "";
    auto configuration = AppDatabase::configuration(s);
    ASSERT_EQ(configuration.setupSteps.size(), 1u);
    auto db = AppDatabase::open(s);
    EXPECT_EQ(playlists(db), 0);
    EXPECT_TRUE(AppDatabase::configuration(settings()).setupSteps.empty());
    EXPECT_TRUE(AppDatabase::configuration(settings()).foreignKeysEnabled);
}

TEST_F(AppDatabaseTest, EmptyDatabasesAreMigratedAndIndependent) {
    auto first = AppDatabase::empty();
    auto second = AppDatabase::empty();
    addPlaylist(first, "Only here");
    EXPECT_EQ(playlists(first), 1);
    EXPECT_EQ(playlists(second), 0);
    auto copy = first;
    EXPECT_EQ(playlists(copy), 1) << "copies share the database";
}

TEST_F(AppDatabaseTest, ThePreviewHoldsOnePlaylistPerProcessingState) {
    auto db = AppDatabase::preview();
    auto rows = db.read([](Database& c) {
        return c.fetchAll(
            "SELECT Name, PlaylistProcessingState FROM DbPlaylist ORDER BY PlaylistProcessingState");
    });
    ASSERT_EQ(rows.size(), EnumCases<PlaylistProcesingState>::all.size());
    for (auto state : EnumCases<PlaylistProcesingState>::all) {
        const auto& row = rows[static_cast<std::size_t>(rawValue(state))];
        EXPECT_EQ(row.get<std::string>("Name"), "Playlist with state " + std::string(caseName(state)));
        EXPECT_EQ(row.get<PlaylistProcesingState>("PlaylistProcessingState"), state);
    }
    EXPECT_EQ(rows[7].get<std::string>("Name"), "Playlist with state parsing");
}

TEST_F(AppDatabaseTest, SynchronousMigrationFailuresAreThrown) {
    auto path = folder.file("broken.sqlite");
    {
        platform::sql::DatabasePool pool(path);
        pool.write([](Database& c) { c.execute("CREATE VIEW DbPlaylist AS SELECT 1 AS Id"); });
    }
    auto pool = std::make_shared<platform::sql::DatabasePool>(path);
    EXPECT_THROW(AppDatabase(pool, false, nullptr), std::exception);
}

TEST(AppDatabaseShared, TheSharedDatabaseIsOpenedOnceForEveryCaller) {
    static TemporaryFolder folder; // outlives the test: the shared database lives until the process ends
    AppDatabaseSettings settings;
    settings.baseDirectory = folder.path();
    settings.log = [](LogLevel, std::string_view) {
    };
    AppDatabase::configureShared(settings);

    std::vector<std::future<const platform::sql::DatabaseWriter*>> callers;
    for (int i = 0; i < 4; ++i)
        callers.push_back(std::async(std::launch::async, []() -> const platform::sql::DatabaseWriter* {
            return &AppDatabase::shared().dbWriter();
        }));
    const auto* first = &AppDatabase::shared().dbWriter();
    for (auto& caller : callers)
        EXPECT_EQ(caller.get(), first);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Database" / "Kivo.sqlite"));
}

TEST(AppDatabaseSharedDeathTest, WithoutAContainerTheProcessStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            AppDatabaseSettings none;
            none.log = [](LogLevel, std::string_view) {
            };
            AppDatabase::configureShared(none);
            AppDatabase::shared();
        },
        "cannot obtain base directory path");
}

} // namespace
} // namespace TVKDB
