/*
 * Checks what happens when a write runs out of room in the database file. The fixture opens the
 * database in a temporary folder, stores three "kept" programmes, then caps the file a few pages
 * above its current size. Each test then tries a batch of three thousand programmes, each with a
 * 1500-character string, which cannot fit. It reads back row counts by name to see what survived.
 */
#include "database/AppDatabase.hpp"
#include "database/BatchInsertError.hpp"
#include "database/ProgrammeDao.hpp"
#include "database/Uuid.hpp"
#include "database/tests/LogLines.hpp"
#include "platform/sql/DatabaseError.hpp"
#include "platform/sql/tests/TemporaryFolder.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace TVKDB {
namespace {

using platform::sql::Database;
using platform::sql::DatabaseError;
using platform::sql::testing::TemporaryFolder;

// A database file that cannot grow past a few pages, so that a large write fails with SQLITE_FULL
// part-way; SQLite then ends the write's transaction by itself.
class FullDatabaseWriteTest : public ::testing::Test {
protected:
    FullDatabaseWriteTest() {
        AppDatabaseSettings settings;
        settings.baseDirectory = folder.path();
        settings.log = log.sink();
        // Members are built in declaration order, so folder and log already exist when this reads
        // them. db, declared last, is destroyed first, before the log its sink writes to.
        db.emplace(AppDatabase::open(settings));
        db->write([](Database& c) {
            ProgrammeDao::insertBatch(programmes(3, "kept"), c);
            // With no page count the cap falls back to eight pages. For example, with 5 pages in
            // use the cap becomes 13, leaving room for a few small rows but not for several
            // megabytes of text.
            auto pages = c.fetchInt("PRAGMA page_count").value_or(0);
            c.execute("PRAGMA max_page_count = " + std::to_string(pages + 8));
        });
    }

    static std::vector<ProgrammeDao> programmes(int count, const std::string& name) {
        std::vector<ProgrammeDao> result;
        const Date start{std::chrono::seconds(1'800'000'000)};
        for (int i = 0; i < count; ++i) {
            auto begin = start + std::chrono::hours(i);
            result.emplace_back(Uuid::random(), name, std::string(1500, 'x'), begin,
                                begin + std::chrono::minutes(30), false, std::nullopt, std::nullopt,
                                std::nullopt);
        }
        return result;
    }
    // Returns -1 when the query yields no value, so a failed read cannot pass as zero matching
    // rows.
    std::int64_t count(const std::string& name) const {
        return db->read([&](Database& c) {
            return c.fetchInt("SELECT COUNT(*) FROM DbProgramme WHERE IndexableName = ?", {name})
                .value_or(-1);
        });
    }

    TemporaryFolder folder;
    testing::LogLines log;
    std::optional<AppDatabase> db;
};

TEST_F(FullDatabaseWriteTest, AWriteWhoseBatchFailsLeavesNoRowOfTheBatch) {
    EXPECT_ANY_THROW(db->write([](Database& c) { ProgrammeDao::insertBatch(programmes(3000, "new"), c); }));
    EXPECT_EQ(count("new"), 0) << "no row of the failed write may be committed on its own";
    EXPECT_EQ(count("kept"), 3);
}

TEST_F(FullDatabaseWriteTest, AWriteWhoseClosureCatchesTheBatchErrorFailsAndUndoesEverything) {
    // The closure swallows the batch error and returns normally, yet the write still throws
    // DatabaseError. The DELETE run before the batch is undone along with it.
    EXPECT_THROW(db->write([](Database& c) {
        c.execute("DELETE FROM DbProgramme WHERE IndexableName = 'kept'");
        try {
            ProgrammeDao::insertBatch(programmes(3000, "new"), c);
        } catch (const BatchInsertError&) {
            // As the guide updater does: it reports the batch error and lets its write complete.
        } catch (const DatabaseError&) {
        }
    }),
                 DatabaseError);
    EXPECT_EQ(count("kept"), 3) << "the DELETE was rolled back with the rest";
    EXPECT_EQ(count("new"), 0);
}

TEST_F(FullDatabaseWriteTest, TheDatabaseTakesWritesAgainOnceThereIsRoom) {
    EXPECT_ANY_THROW(db->write([](Database& c) { ProgrammeDao::insertBatch(programmes(3000, "new"), c); }));
    // This write succeeding shows the failed batch left nothing behind that keeps two small rows
    // out.
    db->write([](Database& c) { ProgrammeDao::insertBatch(programmes(2, "later"), c); });
    EXPECT_EQ(count("later"), 2);
}

} // namespace
} // namespace TVKDB
