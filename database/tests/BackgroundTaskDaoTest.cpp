#include "database/BackgroundTaskDao.hpp"

#include "database/AppDatabase.hpp"
#include "platform/sql/Record.hpp"

#include <gtest/gtest.h>

namespace TVKDB {
namespace {

using platform::sql::Database;

Date secondsAfter1970(std::int64_t seconds) {
    return Date(std::chrono::seconds(seconds));
}

class BackgroundTaskDaoTest : public ::testing::Test {
protected:
    std::optional<BackgroundTaskDao> byType(BackgroundTaskType type) {
        return db.read([&](Database& c) { return BackgroundTaskDao::byType(type, c); });
    }
    void save(const BackgroundTaskDao& task) {
        db.write([&](Database& c) { platform::sql::save(c, task); });
    }

    AppDatabase db = AppDatabase::empty();
};

TEST_F(BackgroundTaskDaoTest, AnEmptyTableHasNoTask) {
    EXPECT_EQ(byType(BackgroundTaskType::programmeUpdate), std::nullopt);
}

TEST_F(BackgroundTaskDaoTest, TheProgrammeUpdateRecordGoesThroughItsStatesInOneRow) {
    BackgroundTaskDao task{Uuid::random(), std::nullopt, BackgroundTaskType::programmeUpdate,
                           BackgroundTaskState::running, secondsAfter1970(1700000000)};
    save(task);
    EXPECT_EQ(byType(BackgroundTaskType::programmeUpdate), task);
    EXPECT_EQ(byType(BackgroundTaskType::programmeSectionUpdate), std::nullopt);

    task.backgroundTaskState = BackgroundTaskState::error;
    task.lastModifiedDate = secondsAfter1970(1700003600);
    save(task);
    EXPECT_EQ(db.read([](Database& c) { return c.fetchInt("SELECT COUNT(*) FROM DbBackgroundTask"); }), 1);
    EXPECT_EQ(byType(BackgroundTaskType::programmeUpdate), task);
}

TEST_F(BackgroundTaskDaoTest, TasksWithoutAReferenceNeverClash) {
    for (int i = 0; i < 3; ++i)
        save(BackgroundTaskDao{Uuid::random(), std::nullopt, BackgroundTaskType::programmeUpdate,
                               BackgroundTaskState::idle, secondsAfter1970(i)});
    EXPECT_EQ(db.read([](Database& c) { return c.fetchInt("SELECT COUNT(*) FROM DbBackgroundTask"); }), 3);
}

TEST_F(BackgroundTaskDaoTest, StoredIntegersReadAsTheirCasesOrFail) {
    db.write([](Database& c) {
        c.execute("INSERT INTO DbBackgroundTask (Id, EntityUrn, LastModifiedDate, BackgroundTaskType, "
                  "BackgroundTaskState)"
                  " VALUES (?, 'Urn:Section:Guid:k', 0, 1, 2)",
                  {Uuid::random()});
    });
    auto task = byType(BackgroundTaskType::programmeSectionUpdate);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->backgroundTaskState, BackgroundTaskState::error);
    EXPECT_EQ(task->entityUrn, (EntityUrn{"k", EntityUrnType::section, EntityUrnValueType::uuid}));
    EXPECT_EQ(db.read([](Database& c) {
        return BackgroundTaskDao::byEntityUrnAndType(
            EntityUrn{"K", EntityUrnType::section, EntityUrnValueType::uuid},
            BackgroundTaskType::programmeSectionUpdate, c);
    }),
              task);

    db.write([](Database& c) { c.execute("UPDATE DbBackgroundTask SET BackgroundTaskState = 3"); });
    EXPECT_THROW(byType(BackgroundTaskType::programmeSectionUpdate), platform::sql::DecodingError);
    db.write([](Database& c) {
        c.execute("UPDATE DbBackgroundTask SET BackgroundTaskState = 0, EntityUrn = 'broken'");
    });
    EXPECT_THROW(byType(BackgroundTaskType::programmeSectionUpdate), platform::sql::DecodingError);
}

} // namespace
} // namespace TVKDB
