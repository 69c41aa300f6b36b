/*
 * Tests HomeStore's choice of whether to show onboarding. The store compares the text saved under
 * its key with the running build's version text, and when they differ it answers true and saves
 * the new text. When they match it answers false and writes nothing. In-memory defaults cover the
 * comparison cases, and settings-file defaults check that the saved text is read back by a later
 * instance.
 */
#include "app/Stores/HomeStore.hpp"
#include "platform/settings/MemoryUserDefaults.hpp"
#include "platform/settings/SettingsUserDefaults.hpp"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::settings::MemoryUserDefaults;

const QString key = QStringLiteral("lastOnBoardingSeen");

TEST(HomeStore, FirstLaunchShowsOnceAndRecordsTheVersion) {
    MemoryUserDefaults defaults;
    HomeStore store(defaults, key, BundleInfo{"1.4.2", "57"});
    EXPECT_TRUE(store.shouldShowOnBoarding());
    EXPECT_EQ(defaults.string(key), QString("1.4.2.57"));
    EXPECT_FALSE(store.shouldShowOnBoarding()) << "a second call in the same launch";
    // Only the first call wrote; the second found its own text and stopped there.
    EXPECT_EQ(defaults.writeCount(), 1) << "a false answer writes nothing";
}

TEST(HomeStore, AnyChangeOfTheVersionTextShowsAgain) {
    struct Case {
        const char* stored;
        BundleInfo running;
        bool shows;
    } cases[] = {
        {"1.4.2.57", {"1.4.2", "58"}, true}, // a new build only
        {"1.4.2.58", {"1.4.2", "57"}, true}, // a downgrade
        {"1.4.2.57", {"1.5.0", "57"}, true}, // a new version
        {"1.4.2.57", {"1.4.2", "57"}, false},
        {".", {"", ""}, false},               // no version at all is a text too
        {"", {"", ""}, true},                 // an empty stored text is not the version "."
        {"1.4.2.57 ", {"1.4.2", "57"}, true}, // compared character for character
    };
    // Each case starts from fresh defaults seeded with its stored text.
    for (const auto& [stored, running, shows] : cases) {
        MemoryUserDefaults defaults;
        defaults.setString(key, stored);
        HomeStore store(defaults, key, running);
        EXPECT_EQ(store.shouldShowOnBoarding(), shows) << stored;
        // Whatever the answer, the stored text afterwards equals the running version text.
        EXPECT_EQ(defaults.string(key), running.appVersionText()) << stored;
    }
}

TEST(HomeStore, RecordsInThePersistentDefaultsUnderItsKey) {
    QTemporaryDir dir;
    const auto path = dir.filePath("defaults.conf");
    {
        platform::settings::SettingsUserDefaults defaults(path);
        HomeStore store(defaults, key, BundleInfo{"2.0", "15"});
        EXPECT_EQ(store.lastOnBoardingSeenKey(), "lastOnBoardingSeen");
        EXPECT_TRUE(store.shouldShowOnBoarding());
    }
    platform::settings::SettingsUserDefaults defaults(path);
    EXPECT_EQ(defaults.string("lastOnBoardingSeen"), QString("2.0.15"));
    HomeStore nextLaunch(defaults, key, BundleInfo{"2.0", "15"});
    EXPECT_FALSE(nextLaunch.shouldShowOnBoarding());
    // The same store answers true again, so it reads the key on every call instead of keeping an
    // earlier answer.
    defaults.remove(key);
    EXPECT_TRUE(nextLaunch.shouldShowOnBoarding()) << "removing the value makes the bulletin due again";
}

} // namespace
