/*
 * Verifies the schema the app's migrator produces and how it treats files that already exist.
 * Fresh databases are checked for their tables, columns, indexes, defaults, foreign keys and
 * unique constraints. Files stopped at each earlier migration, or built from SQL fixtures of older
 * app versions, are migrated and compared against a fresh file's schema and against expected data.
 * Further tests check that a fully migrated file is left alone, that column drops match names
 * exactly, that a failing migration is logged and rolled back without stopping the app, and that
 * foreign keys are enforced.
 */
#include "database/AppDatabase.hpp"
#include "database/TableInfo.hpp"
#include "database/Uuid.hpp"
#include "database/tests/LogLines.hpp"
#include "database/tests/SchemaSnapshot.hpp"
#include "platform/sql/DatabaseError.hpp"
#include "platform/sql/DatabasePool.hpp"
#include "platform/sql/tests/TemporaryFolder.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <vector>

namespace TVKDB {
namespace {

using platform::sql::Database;
using platform::sql::DatabasePool;
using testing::LogLines;
using testing::SchemaSnapshot;

// Migration identifiers in the order they apply. Tests compare the recorded identifiers against
// this whole list or a prefix of it.
const std::vector<std::string> allMigrations = {"create-schema", "drop-unused-p1", "drop-unused-p2",
                                                "drop-unused-p3", "rework-indexes"};

std::string fixture(const std::string& name) {
    // TALOVEN_TEST_DATA, when set, overrides the fixture root compiled in as TVKDB_TEST_FIXTURES.
    const char* root = std::getenv("TALOVEN_TEST_DATA");
    std::ifstream file((root ? std::string(root) + "/fixtures" : std::string(TVKDB_TEST_FIXTURES)) + "/" +
                       name);
    std::stringstream text;
    text << file.rdbuf();
    // A file that cannot be opened also reads as empty, so this one check reports both a missing
    // and an empty fixture.
    if (text.str().empty())
        throw std::runtime_error("missing fixture " + name);
    return text.str();
}

// A file holding the given SQL, closed again, as an older version of the app would have left it.
std::string fileWith(const platform::sql::testing::TemporaryFolder& folder, const std::string& name,
                     const std::string& sql) {
    auto path = folder.file(name);
    DatabasePool pool(path);
    // The SQL runs outside any write transaction the pool would add. The pool closes when this
    // function returns, leaving only the file.
    pool.writeWithoutTransaction([&](Database& db) { db.execute(sql); });
    return path;
}

std::vector<std::string> appliedMigrations(AppDatabase& db) {
    return db.read([](Database& c) { return platform::sql::Migrator::appliedIdentifiers(c); });
}

// A database opened on the file at path, migrated by the app's migrator (synchronously).
AppDatabase migratedFile(const std::string& path) {
    return AppDatabase(std::make_shared<DatabasePool>(path, AppDatabase::configuration({})), false, nullptr);
}

TEST(Migration, AnEmptyFileGetsTheWholeSchema) {
    auto db = AppDatabase::empty();
    auto names = [&](const char* sql) {
        return db.read([&](Database& c) { return c.fetchAll<std::string>(sql); });
    };

    // Names come back sorted, so a new table must go at its alphabetical place in this list.
    EXPECT_EQ(names("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
              (std::vector<std::string>{"DbBackgroundTask", "DbChannel", "DbLockedItem", "DbPlaylist",
                                        "DbProgramme", "DbRecent", "DbSection", "sql_migrations"}));
    // '!' escapes the underscore, which LIKE otherwise treats as a wildcard for any one character,
    // so only names that really start with index_ are listed.
    EXPECT_EQ(names("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'index!_%' ESCAPE '!' "
                    "ORDER BY name"),
              (std::vector<std::string>{"index_DbChannel_on_IndexableName", "index_DbProgramme_on_EndDate",
                                        "index_DbProgramme_on_IndexableName",
                                        "index_DbProgramme_on_StartDate", "index_DbSection_on_PlaylistId"}))
        << "ChannelType, SectionId and Url of DbChannel lose theirs in the fifth migration";
    EXPECT_EQ(
        db.read([](Database& c) {
            // Compares the stored CREATE text exactly, line break included, so any change in how
            // these statements are written shows up here.
            return c.fetchAll<std::string>("SELECT sql FROM sqlite_master WHERE type = 'index' AND name LIKE "
                                           "'%!_NoCase!_%' ESCAPE '!' ORDER BY rowid");
        }),
        (std::vector<std::string>{"CREATE INDEX Programme_IndexableName_NoCase_StartDate_Index\n"
                                  "ON DbProgramme (IndexableName COLLATE NOCASE,StartDate)",
                                  "CREATE INDEX Section_Id_NoCase_Index\nON DbSection (Id COLLATE NOCASE)"}));
    // All five identifiers are recorded, in order, on a fresh file.
    EXPECT_EQ(appliedMigrations(db), allMigrations);

    auto unique = db.read([](Database& c) {
        return c.fetchAll("SELECT name, tbl_name, sql FROM sqlite_master WHERE type = 'index' AND name LIKE "
                          "'%!_Index' ESCAPE '!' AND sql LIKE 'CREATE UNIQUE %' ORDER BY rowid");
    });
    struct Expected {
        const char* name;
        const char* table;
        const char* columns;
    };
    const Expected expected[] = {
        {"Programme_IndexableName_Title_StartDate_EndDate_Index", "DbProgramme",
         "IndexableName,Title,StartDate,EndDate"},
        {"Programme_IndexableName_StartDate_EndDate_Index", "DbProgramme", "IndexableName,StartDate,EndDate"},
        {"Programme_IndexableName_StartDate_Index", "DbProgramme", "IndexableName,StartDate"},
        {"Programme_IndexableName_EndDate_Index", "DbProgramme", "IndexableName,EndDate"},
        {"Playlist_Name_M3UUrl_Index", "DbPlaylist", "Name,M3UUrl"},
        {"BackgroundTask_BackgroundTaskType_EntityUrn_Index", "DbBackgroundTask",
         "BackgroundTaskType,EntityUrn"},
        {"Channel_SectionId_Url_Index", "DbChannel", "SectionId,Url"},
        {"Channel_Name_NameRaw_IndexableName_Url_Index", "DbChannel", "Name,NameRaw,IndexableName,Url"},
    };
    // Checks the count first so the loop below cannot index past either list.
    ASSERT_EQ(unique.size(), std::size(expected));
    for (std::size_t i = 0; i < unique.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(unique[i].get<std::string>("name"), expected[i].name) << "created in this order";
        EXPECT_EQ(unique[i].get<std::string>("tbl_name"), expected[i].table);
        // Rebuilds the exact statement text. For the playlist entry that is CREATE UNIQUE INDEX
        // Playlist_Name_M3UUrl_Index, a line break, then ON DbPlaylist (Name,M3UUrl).
        EXPECT_EQ(unique[i].get<std::string>("sql"), std::string("CREATE UNIQUE INDEX ") + expected[i].name +
                                                         "\nON " + expected[i].table + " (" +
                                                         expected[i].columns + ")");
    }
}

TEST(Migration, EveryColumnHasItsDeclaredTypeAndRules) {
    auto db = AppDatabase::empty();
    struct Column {
        const char* table;
        const char* name;
        const char* type;
        bool notNull;
        bool primaryKey;
    };
    const Column columns[] = {
        {"DbPlaylist", "Id", "TEXT", true, true},
        {"DbPlaylist", "Name", "TEXT", true, false},
        {"DbPlaylist", "TicketId", "TEXT", false, false},
        {"DbPlaylist", "M3UUrl", "TEXT", false, false},
        {"DbPlaylist", "LastRetrieveDate", "DATETIME", false, false},
        {"DbPlaylist", "PlaylistProcessingState", "INTEGER", false, false},
        {"DbPlaylist", "UpdateFrequency", "INTEGER", false, false},
        {"DbPlaylist", "LocalPath", "TEXT", false, false},
        {"DbSection", "Id", "TEXT", true, true},
        {"DbSection", "Name", "TEXT", true, false},
        {"DbSection", "Order", "INTEGER", true, false},
        {"DbSection", "LastModifiedDate", "DATETIME", true, false},
        {"DbSection", "PlaylistId", "TEXT", false, false},
        {"DbChannel", "Id", "TEXT", true, true},
        {"DbChannel", "IndexableName", "TEXT", true, false},
        {"DbChannel", "EpisodeNumber", "INTEGER", false, false},
        {"DbChannel", "SeasonNumber", "INTEGER", false, false},
        {"DbChannel", "Url", "TEXT", true, false},
        {"DbChannel", "PosterUrl", "TEXT", false, false},
        {"DbChannel", "LogoUrl", "TEXT", false, false},
        {"DbChannel", "Name", "TEXT", true, false},
        {"DbChannel", "NameRaw", "TEXT", true, false},
        {"DbChannel", "Order", "INTEGER", true, false},
        {"DbChannel", "IsNew", "BOOLEAN", true, false},
        {"DbChannel", "IsFavourite", "BOOLEAN", true, false},
        {"DbChannel", "LastModifiedDate", "DATETIME", true, false},
        {"DbChannel", "SectionId", "TEXT", false, false},
        {"DbChannel", "ChannelType", "INTEGER", true, false},
        {"DbProgramme", "Id", "TEXT", true, true},
        {"DbProgramme", "IndexableName", "TEXT", true, false},
        {"DbProgramme", "Title", "TEXT", true, false},
        {"DbProgramme", "Summary", "TEXT", false, false},
        {"DbProgramme", "Subtitle", "TEXT", false, false},
        {"DbProgramme", "Language", "TEXT", false, false},
        {"DbProgramme", "StartDate", "DATETIME", true, false},
        {"DbProgramme", "EndDate", "DATETIME", true, false},
        {"DbProgramme", "IsFavourite", "BOOLEAN", true, false},
        {"DbRecent", "Id", "TEXT", true, true},
        {"DbRecent", "Position", "INTEGER", true, false},
        {"DbRecent", "EntityUrn", "TEXT", true, false},
        {"DbRecent", "LastModifiedDate", "DATETIME", true, false},
        {"DbLockedItem", "Id", "TEXT", true, true},
        {"DbLockedItem", "EntityUrn", "TEXT", true, false},
        {"DbBackgroundTask", "Id", "TEXT", true, true},
        {"DbBackgroundTask", "EntityUrn", "TEXT", false, false},
        {"DbBackgroundTask", "LastModifiedDate", "DATETIME", true, false},
        {"DbBackgroundTask", "BackgroundTaskType", "INTEGER", true, false},
        {"DbBackgroundTask", "BackgroundTaskState", "INTEGER", true, false},
    };
    std::vector<std::string> expected;
    for (const auto& c : columns) {
        // The first entry becomes "DbPlaylist.Id TEXT NOT NULL PRIMARY KEY". The actual side is
        // built in the same form, so the whole schema compares as one vector.
        expected.push_back(std::string(c.table) + "." + c.name + " " + c.type +
                           (c.notNull ? " NOT NULL" : "") + (c.primaryKey ? " PRIMARY KEY" : ""));
    }
    std::vector<std::string> actual;
    db.read([&](Database& c) {
        for (const char* table : {"DbPlaylist", "DbSection", "DbChannel", "DbProgramme", "DbRecent",
                                  "DbLockedItem", "DbBackgroundTask"}) {
            // table_info reports notnull only where it was declared. In SQLite a non-integer
            // PRIMARY KEY does not imply NOT NULL, so the primary keys shown as NOT NULL reflect
            // explicit declarations.
            for (const auto& row : c.fetchAll(std::string("PRAGMA table_info(") + table + ")")) {
                actual.push_back(std::string(table) + "." + row.get<std::string>("name") + " " +
                                 row.get<std::string>("type") +
                                 (row.get<bool>("notnull") ? " NOT NULL" : "") +
                                 (row.get<bool>("pk") ? " PRIMARY KEY" : ""));
            }
        }
    });
    EXPECT_EQ(actual, expected);
}

TEST(Migration, DefaultsForeignKeysAndUniqueColumns) {
    auto db = AppDatabase::empty();
    db.read([](Database& c) {
        auto defaults =
            c.fetchAll("SELECT m.name AS tableName, p.dflt_value AS value FROM sqlite_master m, "
                       "pragma_table_info(m.name) p WHERE m.type = 'table' AND p.name = 'LastModifiedDate'");
        // Four tables carry LastModifiedDate: DbSection, DbChannel, DbRecent and DbBackgroundTask.
        ASSERT_EQ(defaults.size(), 4u);
        auto literal = defaults[0].get<std::string>("value");
        // The default literal holds the migration time. withoutMigrationTime masks it so the
        // comparison does not depend on when the test ran.
        EXPECT_EQ(SchemaSnapshot::withoutMigrationTime(literal), "'<migration time>'") << literal;
        for (const auto& row : defaults)
            EXPECT_EQ(row.get<std::string>("value"), literal) << "one migration time for every table";

        EXPECT_EQ(c.fetchOne<std::string>(
                      "SELECT dflt_value FROM pragma_table_info('DbChannel') WHERE name = 'IsNew'"),
                  "1");

        auto keys = c.fetchAll(
            "SELECT m.name AS tableName, k.\"from\" AS source, k.\"table\" AS target, k.\"to\" AS column,"
            " k.on_delete AS onDelete FROM sqlite_master m, pragma_foreign_key_list(m.name) k"
            " WHERE m.type = 'table' ORDER BY m.name");
        // Exactly two foreign keys, sorted by the owning table's name, so DbChannel's comes before
        // DbSection's.
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_EQ(keys[0].get<std::string>("tableName") + "." + keys[0].get<std::string>("source") + "->" +
                      keys[0].get<std::string>("target"),
                  "DbChannel.SectionId->DbSection");
        EXPECT_EQ(keys[1].get<std::string>("tableName") + "." + keys[1].get<std::string>("source") + "->" +
                      keys[1].get<std::string>("target"),
                  "DbSection.PlaylistId->DbPlaylist");
        for (const auto& key : keys) {
            // Column 3 is the "to" column. NULL there means the key targets the parent table's
            // primary key.
            EXPECT_TRUE(key[3].isNull()) << "the reference names the table only";
            EXPECT_EQ(key.get<std::string>("onDelete"), "NO ACTION");
        }

        // origin 'u' selects the indexes SQLite creates for UNIQUE constraints, leaving out
        // primary keys and explicit CREATE INDEX statements.
        auto uniqueColumns = c.fetchAll<std::string>(
            "SELECT m.name || '.' || ii.name FROM sqlite_master m, pragma_index_list(m.name) il,"
            " pragma_index_info(il.name) ii WHERE m.type = 'table' AND il.origin = 'u' ORDER BY 1");
        EXPECT_EQ(uniqueColumns,
                  (std::vector<std::string>{"DbBackgroundTask.EntityUrn", "DbLockedItem.EntityUrn",
                                            "DbPlaylist.M3UUrl", "DbPlaylist.Name", "DbPlaylist.TicketId",
                                            "DbRecent.EntityUrn"}));
    });
}

TEST(Migration, FilesStoppedAtEachEarlierMigrationEndWithTheSameSchema) {
    platform::sql::testing::TemporaryFolder folder;
    // The fresh file gives the reference schema that every stopped file must reach.
    auto fresh = migratedFile(folder.file("fresh.sqlite"));
    auto master = fresh.read([](Database& c) { return SchemaSnapshot::master(c); });
    auto structure = fresh.read([](Database& c) { return SchemaSnapshot::structure(c); });

    // Stops after every migration except the last, since stopping after the last is the same as a
    // fresh file. With five migrations that means stops 0 to 3.
    for (std::size_t stop = 0; stop + 1 < allMigrations.size(); ++stop) {
        SCOPED_TRACE("stopped after " + allMigrations[stop]);
        auto path = folder.file("stopped-" + std::to_string(stop) + ".sqlite");
        {
            DatabasePool pool(path);
            AppDatabase::migrator().migrate(pool, allMigrations[stop]);
            auto applied =
                pool.read([](Database& c) { return platform::sql::Migrator::appliedIdentifiers(c); });
            EXPECT_EQ(applied,
                      std::vector<std::string>(allMigrations.begin(), allMigrations.begin() + stop + 1));
        }
        auto migrated = migratedFile(path);
        EXPECT_EQ(appliedMigrations(migrated), allMigrations);
        EXPECT_EQ(migrated.read([](Database& c) { return SchemaSnapshot::master(c); }), master);
        EXPECT_EQ(migrated.read([](Database& c) { return SchemaSnapshot::structure(c); }), structure);
    }
}

TEST(Migration, OlderVersionsFilesLoseTheDroppedColumnsAndIndexesAndKeepTheirData) {
    platform::sql::testing::TemporaryFolder folder;
    auto fresh = migratedFile(folder.file("fresh.sqlite"));
    auto names = [](Database& c) {
        return c.fetchAll<std::string>("SELECT type || ' ' || name FROM sqlite_master ORDER BY 1");
    };
    auto expectedNames = fresh.read(names);
    auto expectedStructure = fresh.read([](Database& c) { return SchemaSnapshot::structure(c); });
    // Older versions declared DbRecent.Position without NOT NULL; IF NOT EXISTS keeps their table as it was.
    for (auto& line : expectedStructure) {
        // rfind with position 0 tests for a prefix, so only the line for DbRecent's column 1 is
        // replaced.
        if (line.rfind("DbRecent column 1 Position", 0) == 0)
            line = "DbRecent column 1 Position INTEGER notnull=0 default=NULL pk=0";
    }

    for (const char* name : {"at-create-schema.sql", "at-drop-unused-p1.sql", "at-drop-unused-p2.sql",
                             "at-drop-unused-p3.sql"}) {
        SCOPED_TRACE(name);
        // Each fixture is the SQL of a file at one migration stage. It is written out and closed
        // before migratedFile reopens it.
        auto path = fileWith(folder, std::string(name) + ".sqlite", fixture(name));
        auto db = migratedFile(path);
        EXPECT_EQ(appliedMigrations(db), allMigrations);
        EXPECT_EQ(db.read(names), expectedNames);
        EXPECT_EQ(db.read([](Database& c) { return SchemaSnapshot::structure(c); }), expectedStructure);
        db.read([](Database& c) {
            EXPECT_EQ(c.fetchInt("SELECT COUNT(*) FROM DbChannel"), 3);
            EXPECT_EQ(c.fetchInt("SELECT COUNT(*) FROM DbSection"), 2);
            // Every NULL Position has been turned into a number: one row reads 0 and another keeps
            // 95.5, read as a double since it is not an integer.
            EXPECT_EQ(c.fetchInt("SELECT COUNT(*) FROM DbRecent WHERE Position IS NULL"), 0);
            EXPECT_EQ(c.fetchInt("SELECT COUNT(*) FROM DbRecent WHERE Position = 0"), 1);
            EXPECT_EQ(c.fetchOne<double>("SELECT Position FROM DbRecent WHERE Position > 0"), 95.5);
            EXPECT_EQ(c.fetchInt("SELECT COUNT(*) FROM DbLockedItem"), 1);
            EXPECT_EQ(c.fetchInt("SELECT COUNT(*) FROM DbProgramme"), 1);
        });
    }
}

TEST(Migration, AFileWithEveryMigrationRecordedIsNotChanged) {
    platform::sql::testing::TemporaryFolder folder;
    auto path = folder.file("done.sqlite");
    {
        // db closes at the end of this block, so the pool below sees the file exactly as the
        // migrated app left it.
        auto db = migratedFile(path);
        db.write([](Database& c) {
            // A column that the first cleanup would drop, added after that cleanup was recorded.
            c.execute("ALTER TABLE DbChannel ADD COLUMN IsLive BOOLEAN");
            c.execute("INSERT INTO DbPlaylist (Id, Name, PlaylistProcessingState) VALUES ('p', 'Home', 0)");
        });
    }
    std::vector<std::string> before;
    std::int64_t version = 0;
    {
        DatabasePool pool(path);
        before = pool.read([](Database& c) { return SchemaSnapshot::master(c); });
        // SQLite raises schema_version on every schema change, so an equal value after reopening
        // shows that no schema statement ran, not just that the end result looks the same.
        version = pool.read([](Database& c) { return *c.fetchInt("PRAGMA schema_version"); });
    }
    auto db = migratedFile(path);
    EXPECT_EQ(db.read([](Database& c) { return SchemaSnapshot::master(c); }), before);
    EXPECT_EQ(db.read([](Database& c) { return *c.fetchInt("PRAGMA schema_version"); }), version);
    // The added column survives because no recorded migration runs again.
    EXPECT_TRUE(db.read([](Database& c) { return TableInfo::hasColumn(c, "DbChannel", "IsLive"); }));
    EXPECT_EQ(db.read([](Database& c) { return c.fetchInt("SELECT COUNT(*) FROM DbPlaylist"); }), 1);
}

TEST(Migration, ColumnTestsMatchNamesExactly) {
    platform::sql::testing::TemporaryFolder folder;
    // Builds a file whose DbChannel has islive and other lower-case columns, an index on islive,
    // and a DbRecent row with a NULL Position.
    auto path =
        fileWith(folder, "lower.sqlite",
                 "CREATE TABLE DbChannel (Id TEXT NOT NULL PRIMARY KEY, IndexableName TEXT NOT NULL, Url "
                 "TEXT NOT NULL,"
                 " Name TEXT NOT NULL, NameRaw TEXT NOT NULL, \"Order\" INTEGER NOT NULL, IsFavourite "
                 "BOOLEAN NOT NULL,"
                 " SectionId TEXT, ChannelType INTEGER NOT NULL, islive BOOLEAN, piconhash TEXT);"
                 "CREATE INDEX Channel_IsLive_Index ON DbChannel (islive);"
                 "CREATE TABLE DbSection (Id TEXT NOT NULL PRIMARY KEY, Name TEXT NOT NULL, \"Order\" "
                 "INTEGER NOT NULL,"
                 " PlaylistId TEXT, islocked BOOLEAN);"
                 "CREATE TABLE DbRecent (Id TEXT NOT NULL PRIMARY KEY, Position INTEGER, EntityUrn TEXT NOT "
                 "NULL UNIQUE,"
                 " LastModifiedDate DATETIME NOT NULL DEFAULT 0);"
                 "INSERT INTO DbRecent (Id, Position, EntityUrn) VALUES ('r', NULL, 'Urn:Channel:Guid:x');");
    auto db = migratedFile(path);
    db.read([](Database& c) {
        EXPECT_TRUE(TableInfo::hasColumn(c, "DbChannel", "islive")) << "another letter case is not dropped";
        EXPECT_TRUE(TableInfo::hasColumn(c, "DbChannel", "piconhash"));
        EXPECT_TRUE(TableInfo::hasColumn(c, "DbSection", "islocked"));
        // The index named for IsLive stays, because its column, islive, is not dropped.
        EXPECT_EQ(c.fetchInt("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Channel_IsLive_Index'"), 1)
            << "the index goes only with the column";
        // The NULL Position becomes 0 even though the column checks matched nothing.
        EXPECT_EQ(c.fetchInt("SELECT Position FROM DbRecent"), 0) << "the position update runs regardless";
    });
}

TEST(Migration, AFailingMigrationIsLoggedAndTheAppGoesOnWithWhatWasCommitted) {
    platform::sql::testing::TemporaryFolder folder;
    // A view over IsLive makes its DROP COLUMN fail.
    std::string sql = fixture("at-create-schema.sql") +
                      "CREATE VIEW LiveChannels AS SELECT Name FROM DbChannel WHERE IsLive;";
    // The app opens its file under Database in the base directory, so the prepared file must be
    // placed there before the first launch.
    std::filesystem::create_directories(folder.path() / "Database");
    fileWith(folder, "Database/Kivo.sqlite", sql);

    LogLines log;
    AppDatabaseSettings settings;
    settings.baseDirectory = folder.path();
    settings.log = log.sink();
    // Two opens of the same file, one per launch. The failed migration is not recorded as done, so
    // the second launch runs it again.
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE("launch " + std::to_string(launch));
        auto db = AppDatabase::open(settings);
        // Only the first migration is recorded: the failed one rolled back, and none after it was
        // recorded either.
        EXPECT_EQ(appliedMigrations(db), (std::vector<std::string>{"create-schema"}));
        db.read([](Database& c) {
            EXPECT_TRUE(TableInfo::hasColumn(c, "DbChannel", "IsLive"));
            EXPECT_EQ(c.fetchInt("SELECT COUNT(*) FROM DbRecent WHERE Position IS NULL"), 1)
                << "the failed migration rolled back as a whole";
        });
        // The database stays writable after the failed migration.
        db.write([](Database& c) { c.execute("UPDATE DbPlaylist SET Name = 'Still usable'"); });
    }
    auto lines = log.snapshot();
    auto failures = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        // A line counts only if it starts with the error prefix and names the view, so a failure
        // from another cause does not count.
        return line.rfind("error: database migrations failed: ", 0) == 0 &&
               line.find("LiveChannels") != std::string::npos;
    });
    EXPECT_EQ(failures, 2) << "each launch tries again";
}

TEST(Migration, ForeignKeysAreEnforcedAfterMigration) {
    auto db = AppDatabase::empty();
    // SQLite leaves foreign key checks off on each connection unless they are enabled, so this
    // checks that the app's connections turn them on.
    try {
        db.write([](Database& c) {
            c.execute(
                "INSERT INTO DbSection (Id, Name, \"Order\", PlaylistId) VALUES ('s', 'n', 0, 'nobody')");
        });
        ADD_FAILURE() << "a section of no playlist was stored";
    } catch (const platform::sql::DatabaseError& error) {
        // The extended code separates a foreign key violation from other constraint failures such
        // as NOT NULL.
        EXPECT_EQ(error.extendedResultCode(), SQLITE_CONSTRAINT_FOREIGNKEY);
    }
}

} // namespace
} // namespace TVKDB
