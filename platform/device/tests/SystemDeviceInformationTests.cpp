/*
 * Checks that the client id is a valid upper-case UUID that persists through the user defaults
 * rather than through the object.
 */
#include "platform/device/SystemDeviceInformation.hpp"
#include "platform/settings/MemoryUserDefaults.hpp"

#include <QUuid>
#include <gtest/gtest.h>

namespace {

using platform::device::SystemDeviceInformation;

TEST(SystemDeviceInformationTest, TheClientIdIsMadeOnceAndKeptForTheInstallation) {
    platform::settings::MemoryUserDefaults defaults;
    const auto first = SystemDeviceInformation(defaults).current().clientId;
    ASSERT_TRUE(first);
    const auto id = QUuid::fromString(QString::fromStdString(*first));
    EXPECT_FALSE(id.isNull());
    EXPECT_EQ(*first, id.toString(QUuid::WithoutBraces).toUpper().toStdString());
    // A second object over the same defaults reads the stored id instead of making a new one.
    EXPECT_EQ(SystemDeviceInformation(defaults).current().clientId, first) << "a new start keeps it";

    platform::settings::MemoryUserDefaults otherInstallation;
    // Empty defaults stand for another installation and must get a different random id.
    EXPECT_NE(SystemDeviceInformation(otherInstallation).current().clientId, first);
}

TEST(SystemDeviceInformationTest, AnUnreadableStoredIdIsReplaced) {
    platform::settings::MemoryUserDefaults defaults;
    defaults.setString(QString::fromLatin1(SystemDeviceInformation::clientIdKey),
                       QStringLiteral("not an id"));
    const auto id = SystemDeviceInformation(defaults).current().clientId;
    ASSERT_TRUE(id);
    EXPECT_FALSE(QUuid::fromString(QString::fromStdString(*id)).isNull());
    // The replacement is written back, so the next start reads it rather than replacing it again.
    EXPECT_EQ(defaults.string(QString::fromLatin1(SystemDeviceInformation::clientIdKey))->toStdString(), *id);
}

} // namespace
