/*
 * Defines the schema migrations and the order the migrator registers them in. create-schema builds
 * the seven tables with their single-column indexes and then the unique constraints. The three
 * drop-unused steps remove leftover columns and indexes only where they exist. rework-indexes
 * swaps some single-column indexes for case-insensitive ones. Each statement is guarded by IF NOT
 * EXISTS, IF EXISTS or a column check, or is an update that can repeat, so a step that runs on a
 * database that already has its effect passes without error.
 */
#include "database/AppDatabase.hpp"
#include "database/TableInfo.hpp"

#include <chrono>
#include <ctime>
#include <string>

namespace TVKDB {

namespace {

// The time a migration runs, as the text literal "yyyy-MM-dd HH:mm:ss.SSS" (UTC) that becomes a column
// default: every row that takes the default carries this same fixed text.
std::string migrationTimeLiteral() {
    // The milliseconds come from the same instant as the seconds, so the literal is one consistent
    // time; 1234567 ms since the epoch gives ".567".
    auto now = std::chrono::system_clock::now();
    auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    // gmtime_r fills local storage instead of a shared buffer, so migrations running on other
    // threads do not overwrite it.
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    char withMilliseconds[40];
    // %03d pads to three digits: 7 ms becomes ".007".
    std::snprintf(withMilliseconds, sizeof withMilliseconds, "%s.%03d", text, static_cast<int>(milliseconds));
    // The single quotes make the text an SQL string literal, so it can follow DEFAULT directly.
    return std::string("'") + withMilliseconds + "'";
}

// Builds names of the form index_<table>_on_<column>: DbChannel and Url give
// index_DbChannel_on_Url, the name reworkIndexes drops later. IF NOT EXISTS lets a rerun pass over
// an index that is already there.
void createIndex(platform::sql::Database& database, const char* table, const char* column) {
    database.execute(std::string("CREATE INDEX IF NOT EXISTS \"index_") + table + "_on_" + column +
                     "\" ON \"" + table + "\"(\"" + column + "\")");
}

// Several statements in one text, run by a single execute call. The DbProgramme indexes reject a
// second programme with the same IndexableName and StartDate, or the same IndexableName and
// EndDate. Channel_SectionId_Url_Index rejects two channels of one section with the same Url, but
// rows whose SectionId is NULL never conflict there, because SQLite treats NULLs in a unique index
// as distinct.
constexpr const char* uniqueIndexes =
    "CREATE UNIQUE INDEX IF NOT EXISTS Programme_IndexableName_Title_StartDate_EndDate_Index\n"
    "ON DbProgramme (IndexableName,Title,StartDate,EndDate);\n"
    "\n"
    "CREATE UNIQUE INDEX IF NOT EXISTS Programme_IndexableName_StartDate_EndDate_Index\n"
    "ON DbProgramme (IndexableName,StartDate,EndDate);\n"
    "\n"
    "CREATE UNIQUE INDEX IF NOT EXISTS Programme_IndexableName_StartDate_Index\n"
    "ON DbProgramme (IndexableName,StartDate);\n"
    "\n"
    "CREATE UNIQUE INDEX IF NOT EXISTS Programme_IndexableName_EndDate_Index\n"
    "ON DbProgramme (IndexableName,EndDate);\n"
    "\n"
    "CREATE UNIQUE INDEX IF NOT EXISTS Playlist_Name_M3UUrl_Index\n"
    "ON DbPlaylist (Name,M3UUrl);\n"
    "\n"
    "CREATE UNIQUE INDEX IF NOT EXISTS BackgroundTask_BackgroundTaskType_EntityUrn_Index\n"
    "ON DbBackgroundTask (BackgroundTaskType,EntityUrn);\n"
    "\n"
    "CREATE UNIQUE INDEX IF NOT EXISTS Channel_SectionId_Url_Index\n"
    "ON DbChannel (SectionId,Url);\n"
    "\n"
    "CREATE UNIQUE INDEX IF NOT EXISTS Channel_Name_NameRaw_IndexableName_Url_Index\n"
    "ON DbChannel (Name,NameRaw,IndexableName,Url);";

} // namespace

// The drop steps and rework-indexes act on tables that create-schema makes, so create-schema is
// registered first.
platform::sql::Migrator AppDatabase::migrator() {
    platform::sql::Migrator migrator;
    migrator.registerMigration("create-schema", &AppDatabase::createSchema);
    migrator.registerMigration("drop-unused-p1", &AppDatabase::dropUnusedP1);
    migrator.registerMigration("drop-unused-p2", &AppDatabase::dropUnusedP2);
    migrator.registerMigration("drop-unused-p3", &AppDatabase::dropUnusedP3);
    migrator.registerMigration("rework-indexes", &AppDatabase::reworkIndexes);
    return migrator;
}

void AppDatabase::createSchema(platform::sql::Database& database) {
    // Computed once, so every DEFAULT in this run carries the same instant; tables skipped by IF
    // NOT EXISTS keep the defaults they were made with.
    const std::string now = migrationTimeLiteral();

    database.execute("CREATE TABLE IF NOT EXISTS \"DbPlaylist\" (\n"
                     "  \"Id\" TEXT NOT NULL PRIMARY KEY,\n"
                     "  \"Name\" TEXT NOT NULL UNIQUE,\n"
                     "  \"TicketId\" TEXT UNIQUE,\n"
                     "  \"M3UUrl\" TEXT UNIQUE,\n"
                     "  \"LastRetrieveDate\" DATETIME,\n"
                     "  \"PlaylistProcessingState\" INTEGER,\n"
                     "  \"UpdateFrequency\" INTEGER,\n"
                     "  \"LocalPath\" TEXT\n"
                     ")");

    // REFERENCES without a column points at DbPlaylist's primary key, Id; PlaylistId may be NULL.
    database.execute("CREATE TABLE IF NOT EXISTS \"DbSection\" (\n"
                     "  \"Id\" TEXT NOT NULL PRIMARY KEY,\n"
                     "  \"Name\" TEXT NOT NULL,\n"
                     "  \"Order\" INTEGER NOT NULL,\n"
                     "  \"LastModifiedDate\" DATETIME NOT NULL DEFAULT " +
                     now +
                     ",\n"
                     "  \"PlaylistId\" TEXT REFERENCES \"DbPlaylist\"\n"
                     ")");
    createIndex(database, "DbSection", "PlaylistId");

    // IsNew defaults to 1, but IsFavourite and Order have no default, so every insert must supply
    // them.
    database.execute("CREATE TABLE IF NOT EXISTS \"DbChannel\" (\n"
                     "  \"Id\" TEXT NOT NULL PRIMARY KEY,\n"
                     "  \"IndexableName\" TEXT NOT NULL,\n"
                     "  \"EpisodeNumber\" INTEGER,\n"
                     "  \"SeasonNumber\" INTEGER,\n"
                     "  \"Url\" TEXT NOT NULL,\n"
                     "  \"PosterUrl\" TEXT,\n"
                     "  \"LogoUrl\" TEXT,\n"
                     "  \"Name\" TEXT NOT NULL,\n"
                     "  \"NameRaw\" TEXT NOT NULL,\n"
                     "  \"Order\" INTEGER NOT NULL,\n"
                     "  \"IsNew\" BOOLEAN NOT NULL DEFAULT 1,\n"
                     "  \"IsFavourite\" BOOLEAN NOT NULL,\n"
                     "  \"LastModifiedDate\" DATETIME NOT NULL DEFAULT " +
                     now +
                     ",\n"
                     "  \"SectionId\" TEXT REFERENCES \"DbSection\",\n"
                     "  \"ChannelType\" INTEGER NOT NULL\n"
                     ")");
    // Of these four, only the IndexableName index survives rework-indexes; the other three are
    // made here and then dropped again by that later step.
    createIndex(database, "DbChannel", "IndexableName");
    createIndex(database, "DbChannel", "Url");
    createIndex(database, "DbChannel", "SectionId");
    createIndex(database, "DbChannel", "ChannelType");

    database.execute("CREATE TABLE IF NOT EXISTS \"DbProgramme\" (\n"
                     "  \"Id\" TEXT NOT NULL PRIMARY KEY,\n"
                     "  \"IndexableName\" TEXT NOT NULL,\n"
                     "  \"Title\" TEXT NOT NULL,\n"
                     "  \"Summary\" TEXT,\n"
                     "  \"Subtitle\" TEXT,\n"
                     "  \"Language\" TEXT,\n"
                     "  \"StartDate\" DATETIME NOT NULL,\n"
                     "  \"EndDate\" DATETIME NOT NULL,\n"
                     "  \"IsFavourite\" BOOLEAN NOT NULL\n"
                     ")");
    createIndex(database, "DbProgramme", "IndexableName");
    createIndex(database, "DbProgramme", "StartDate");
    createIndex(database, "DbProgramme", "EndDate");

    // Position has no default; the UNIQUE EntityUrn allows one recent row per entity.
    database.execute("CREATE TABLE IF NOT EXISTS \"DbRecent\" (\n"
                     "  \"Id\" TEXT NOT NULL PRIMARY KEY,\n"
                     "  \"Position\" INTEGER NOT NULL,\n"
                     "  \"EntityUrn\" TEXT NOT NULL UNIQUE,\n"
                     "  \"LastModifiedDate\" DATETIME NOT NULL DEFAULT " +
                     now +
                     "\n"
                     ")");

    database.execute("CREATE TABLE IF NOT EXISTS \"DbLockedItem\" (\n"
                     "  \"Id\" TEXT NOT NULL PRIMARY KEY,\n"
                     "  \"EntityUrn\" TEXT NOT NULL UNIQUE\n"
                     ")");

    // EntityUrn is UNIQUE but nullable: SQLite lets any number of rows hold NULL there.
    database.execute("CREATE TABLE IF NOT EXISTS \"DbBackgroundTask\" (\n"
                     "  \"Id\" TEXT NOT NULL PRIMARY KEY,\n"
                     "  \"EntityUrn\" TEXT UNIQUE,\n"
                     "  \"LastModifiedDate\" DATETIME NOT NULL DEFAULT " +
                     now +
                     ",\n"
                     "  \"BackgroundTaskType\" INTEGER NOT NULL,\n"
                     "  \"BackgroundTaskState\" INTEGER NOT NULL\n"
                     ")");

    // Runs last, once every table that it names exists.
    database.execute(uniqueIndexes);
}

void AppDatabase::dropUnusedP1(platform::sql::Database& database) {
    // create-schema never makes IsLive, so the check keeps DROP COLUMN from failing on new files;
    // the index goes first because SQLite refuses to drop a column that an index uses.
    if (TableInfo::hasColumn(database, "DbChannel", "IsLive"))
        database.execute(
            "DROP INDEX IF EXISTS Channel_IsLive_Index;\nALTER TABLE DbChannel DROP COLUMN IsLive;");
    if (TableInfo::hasColumn(database, "DbSection", "IsLocked"))
        database.execute("ALTER TABLE DbSection DROP COLUMN IsLocked");
    // On a file made by create-schema, Position is NOT NULL, so this update matches no row.
    database.execute("UPDATE DbRecent SET Position=0 WHERE Position IS NULL");
}

void AppDatabase::dropUnusedP2(platform::sql::Database& database) {
    // create-schema never makes this index, so IF EXISTS turns the drop into a no-op on new files.
    database.execute("DROP INDEX IF EXISTS Section_Name_PlaylistId_Index;");
}

void AppDatabase::dropUnusedP3(platform::sql::Database& database) {
    // Same guard as for IsLive: PiconHash is not in create-schema's DbChannel.
    if (TableInfo::hasColumn(database, "DbChannel", "PiconHash"))
        database.execute("ALTER TABLE DbChannel DROP COLUMN PiconHash");
}

// The indexes follow the reads and the playlist write:
// - the guide reads compare IndexableName, and two section listings the section's Id, without regard to
//   case: indexes in that collation serve them (the plain ones cannot);
// - on ChannelType (three values) the planner walked every channel of a type for one section's listing;
// - on SectionId it repeated the first column of Channel_SectionId_Url_Index, which serves those look-ups;
// - on Url no read looks a channel up by address.
// Each index costs every stored channel a B-tree insert; the constraints stay as they were.
void AppDatabase::reworkIndexes(platform::sql::Database& database) {
    // index_DbChannel_on_IndexableName and every index from uniqueIndexes remain; the guards make
    // a second run change nothing.
    database.execute("CREATE INDEX IF NOT EXISTS Programme_IndexableName_NoCase_StartDate_Index\n"
                     "ON DbProgramme (IndexableName COLLATE NOCASE,StartDate);\n"
                     "\n"
                     "CREATE INDEX IF NOT EXISTS Section_Id_NoCase_Index\n"
                     "ON DbSection (Id COLLATE NOCASE);\n"
                     "\n"
                     "DROP INDEX IF EXISTS index_DbChannel_on_ChannelType;\n"
                     "DROP INDEX IF EXISTS index_DbChannel_on_SectionId;\n"
                     "DROP INDEX IF EXISTS index_DbChannel_on_Url;");
}

} // namespace TVKDB
