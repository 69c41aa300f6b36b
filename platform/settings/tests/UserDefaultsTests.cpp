/*
 * Tests both UserDefaults implementations. The file one keeps texts across instances on one path
 * and stores an empty text as a real value. The memory one reads, replaces and removes the same
 * way while counting its writes.
 */
#include "platform/settings/MemoryUserDefaults.hpp"
#include "platform/settings/SettingsUserDefaults.hpp"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace platform::settings;

TEST(SettingsUserDefaults, StoresTextsAcrossInstances) {
    QTemporaryDir dir;
    const auto path = dir.filePath("defaults.conf");
    {
        SettingsUserDefaults defaults(path);
        EXPECT_EQ(defaults.string("lastOnBoardingSeen"), std::nullopt);
        defaults.setString("lastOnBoardingSeen", "1.4.2.57");
    }
    // A fresh instance on the same path shows the value reached the file.
    SettingsUserDefaults defaults(path);
    EXPECT_EQ(defaults.string("lastOnBoardingSeen"), QString("1.4.2.57"));
    defaults.remove("lastOnBoardingSeen");
    // Yet another instance confirms that the removal was written too.
    EXPECT_EQ(SettingsUserDefaults(path).string("lastOnBoardingSeen"), std::nullopt);
}

TEST(SettingsUserDefaults, EmptyTextIsAStoredText) {
    QTemporaryDir dir;
    SettingsUserDefaults defaults(dir.filePath("defaults.conf"));
    defaults.setString("k", "");
    EXPECT_EQ(SettingsUserDefaults(dir.filePath("defaults.conf")).string("k"), QString(""));
}

TEST(MemoryUserDefaults, BehavesLikeTheFileOne) {
    MemoryUserDefaults defaults;
    EXPECT_EQ(defaults.string("k"), std::nullopt);
    defaults.setString("k", ".");
    EXPECT_EQ(defaults.string("k"), QString("."));
    defaults.remove("k");
    EXPECT_EQ(defaults.string("k"), std::nullopt);
    // One setString and one remove make two writes; reads are not counted.
    EXPECT_EQ(defaults.writeCount(), 2);
}

} // namespace
