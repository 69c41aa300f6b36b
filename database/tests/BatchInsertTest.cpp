#include "database/BatchInsert.hpp"

#include "database/AppDatabase.hpp"
#include "database/DateRangeError.hpp"
#include "database/DateTicks.hpp"
#include "database/Uuid.hpp"
#include "platform/sql/DatabaseError.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace TVKDB {
namespace {

using platform::sql::Database;
using platform::sql::Statement;

constexpr const char* sectionSql =
    "INSERT OR IGNORE INTO DbSection(Id,Name,[Order],PlaylistId)\nVALUES (?,?,?,?)";
constexpr const char* channelSql =
    "INSERT OR IGNORE INTO DbChannel(Id,IndexableName,Url,Name,NameRaw,[Order],"
    "IsFavourite,SectionId,ChannelType)\nVALUES (?,?,?,?,?,?,?,?,?)";
constexpr const char* programmeSql =
    "INSERT OR IGNORE INTO DbProgramme (Id,IndexableName,Title,StartDate,EndDate,IsFavourite)\n"
    "VALUES (?,?,?,?,?,?)";

struct Section {
    Uuid id;
    std::string name;
    std::optional<Uuid> playlistId;
};

struct Channel {
    Uuid id;
    std::optional<std::string> name;
    std::string url;
    Uuid sectionId;
};

class BatchInsertTest : public ::testing::Test {
protected:
    BatchInsertTest() {
        db.write([&](Database& c) {
            c.execute("INSERT INTO DbPlaylist (Id, Name, PlaylistProcessingState) VALUES (?, 'Home', 0)",
                      {playlist});
        });
    }
    static void insertSections(Database& c, const std::vector<Section>& sections) {
        insertBatch(c, sectionSql, sections, [](Statement& s, const Section& section) {
            s.bind(section.id, section.name, 0, section.playlistId);
        });
    }
    static void insertChannels(Database& c, const std::vector<Channel>& channels) {
        insertBatch(c, channelSql, channels, [](Statement& s, const Channel& channel) {
            s.bind(channel.id, "ext", channel.url, channel.name, channel.name.value_or(""), 0, false,
                   channel.sectionId, 0);
        });
    }
    std::int64_t count(const char* table) {
        return db.read([&](Database& c) {
            return c.fetchInt(std::string("SELECT COUNT(*) FROM ") + table).value_or(-1);
        });
    }

    AppDatabase db = AppDatabase::empty();
    Uuid playlist = Uuid::random();
};

TEST_F(BatchInsertTest, AnEmptyListRunsNothingButStillPreparesTheStatement) {
    db.write([](Database& c) { insertSections(c, {}); });
    EXPECT_EQ(count("DbSection"), 0);
    EXPECT_THROW(db.write([](Database& c) {
        insertBatch(c, "INSERT OR IGNORE INTO Nowhere VALUES (?)", std::vector<int>{},
                    [](Statement&, int) {});
    }),
                 platform::sql::DatabaseError);
}

TEST_F(BatchInsertTest, RowsBreakingUniquenessOrNotNullAreSkippedSilently) {
    auto section = Uuid::random();
    db.write([&](Database& c) {
        insertSections(c, {{section, "News", playlist}, {section, "Again", playlist}});
        insertChannels(c, {{Uuid::random(), "One", "http://x.invalid/1", section},
                           {Uuid::random(), "Two", "http://x.invalid/1", section},
                           {Uuid::random(), std::nullopt, "http://x.invalid/3", section},
                           {Uuid::random(), "Four", "http://x.invalid/4", section}});
    });
    EXPECT_EQ(count("DbSection"), 1);
    EXPECT_EQ(db.read([](Database& c) {
        return c.fetchAll<std::string>("SELECT Name FROM DbChannel ORDER BY Name");
    }),
              (std::vector<std::string>{"Four", "One"}))
        << "the second channel repeats the section's Url, the third has no Name";
}

TEST_F(BatchInsertTest, OtherRowErrorsAreCollectedInRowOrderAfterTheOtherRowsRan) {
    auto section = Uuid::random();
    try {
        db.write([&](Database& c) {
            insertSections(c, {{section, "News", playlist}});
            insertChannels(c, {{Uuid::random(), "One", "http://x.invalid/1", section},
                               {Uuid::random(), "Two", "http://x.invalid/2", section},
                               {Uuid::random(), "Orphan", "http://x.invalid/3", Uuid::random()},
                               {Uuid::random(), "Four", "http://x.invalid/4", section},
                               {Uuid::random(), "Orphan too", "http://x.invalid/5", Uuid::random()}});
        });
        ADD_FAILURE() << "no BatchInsertError";
    } catch (const BatchInsertError& error) {
        ASSERT_EQ(error.errors().size(), 2u);
        EXPECT_EQ(error.errors()[0].row, 2u);
        EXPECT_EQ(error.errors()[1].row, 4u);
        try {
            std::rethrow_exception(error.errors()[0].error);
        } catch (const platform::sql::DatabaseError& rowError) {
            EXPECT_EQ(rowError.extendedResultCode(), SQLITE_CONSTRAINT_FOREIGNKEY);
        }
        EXPECT_NE(error.errors()[0].message.find("FOREIGN KEY"), std::string::npos);
    }
    EXPECT_EQ(count("DbChannel"), 0) << "the caller's write rolled everything back";

    db.write([&](Database& c) {
        insertSections(c, {{section, "News", playlist}});
        try {
            insertChannels(c, {{Uuid::random(), "Orphan", "http://x.invalid/3", Uuid::random()},
                               {Uuid::random(), "Kept", "http://x.invalid/4", section}});
        } catch (const BatchInsertError&) {
            // The caller decides to keep the rows that went in.
        }
    });
    EXPECT_EQ(count("DbChannel"), 1);
}

TEST_F(BatchInsertTest, ASectionOfNoPlaylistIsARowError) {
    EXPECT_THROW(db.write([](Database& c) {
        insertSections(c, {{Uuid::random(), "Lost", Uuid::random()}});
    }),
                 BatchInsertError);
    db.write([](Database& c) { insertSections(c, {{Uuid::random(), "No playlist", std::nullopt}}); });
    EXPECT_EQ(count("DbSection"), 1) << "a NULL reference is no broken foreign key";
}

TEST_F(BatchInsertTest, ARowWhoseDateIsOutOfRangeIsCollectedToo) {
    struct Programme {
        std::string title;
        Date start;
    };
    std::vector<Programme> programmes = {{"Early", Date(std::chrono::seconds(0))},
                                         {"Impossible", Date::max()},
                                         {"Late", Date(std::chrono::seconds(3600))}};
    try {
        db.write([&](Database& c) {
            insertBatch(c, programmeSql, programmes, [](Statement& s, const Programme& p) {
                s.bind(Uuid::random(), "news", p.title, p.start, p.start, false);
            });
        });
        ADD_FAILURE() << "no BatchInsertError";
    } catch (const BatchInsertError& error) {
        ASSERT_EQ(error.errors().size(), 1u);
        EXPECT_EQ(error.errors()[0].row, 1u);
        EXPECT_THROW(std::rethrow_exception(error.errors()[0].error), DateRangeError);
    }
}

TEST_F(BatchInsertTest, TheStatementIsPreparedOnceAndReused) {
    db.write([&](Database& c) {
        auto* before = &c.cachedStatement(sectionSql);
        insertSections(c, {{Uuid::random(), "A", playlist}, {Uuid::random(), "B", playlist}});
        EXPECT_EQ(&c.cachedStatement(sectionSql), before);
    });
    EXPECT_EQ(count("DbSection"), 2);
}

} // namespace
} // namespace TVKDB
