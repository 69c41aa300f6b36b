/*
 * Tests how Configuration merges a process environment with a settings file. A non-empty
 * environment value beats the file's value, and an empty one counts as absent. Only the app's keys
 * are read, and a missing file leaves the environment alone. Fixed key-value pairs drop their
 * empty entries too.
 */
#include "platform/settings/Configuration.hpp"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::settings::Configuration;

// Puts the given file content into the temporary directory and returns the path for the
// Configuration under test.
QString writeSettingsFile(const QTemporaryDir& dir, const QByteArray& content) {
    const auto path = dir.filePath("taloven.conf");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

TEST(Configuration, EnvironmentWinsOverTheSettingsFile) {
    QTemporaryDir dir;
    // TALOVEN_CRASH_DSN is empty in the file, which checks that an empty file value also reads as
    // absent.
    const auto path = writeSettingsFile(dir, "TALOVEN_BASE_URL=https://file.example\n"
                                             "TALOVEN_JIRA_URL=https://jira.file.example\n"
                                             "TALOVEN_CRASH_DSN=\n");
    QProcessEnvironment environment;
    environment.insert("TALOVEN_BASE_URL", "https://env.example");
    environment.insert("TALOVEN_API_CREDENTIAL", "user:secret");
    environment.insert("TALOVEN_JIRA_URL", ""); // empty is absent, so the file's value counts
    environment.insert("UNRELATED", "x");
    const Configuration configuration(environment, path);

    EXPECT_EQ(configuration.value("TALOVEN_BASE_URL"), "https://env.example");
    EXPECT_EQ(configuration.value("TALOVEN_JIRA_URL"), "https://jira.file.example");
    EXPECT_EQ(configuration.value("TALOVEN_API_CREDENTIAL"), "user:secret");
    EXPECT_EQ(configuration.value("TALOVEN_CRASH_DSN"), std::nullopt);
    // This key is set in neither the environment nor the file, so it is absent.
    EXPECT_EQ(configuration.value("TALOVEN_SERVICE_ENV"), std::nullopt);
    EXPECT_EQ(configuration.value("UNRELATED"), std::nullopt) << "only the app's keys are read";
    // lookup() returns a callable that answers the same as value().
    EXPECT_EQ(configuration.lookup()("TALOVEN_BASE_URL"), "https://env.example");
}

TEST(Configuration, MissingSettingsFileLeavesTheEnvironment) {
    QProcessEnvironment environment;
    environment.insert("TALOVEN_SERVICE_ENV", "local");
    // The path does not exist, so the environment is the only source of values.
    const Configuration configuration(environment, "/nonexistent/taloven.conf");
    EXPECT_EQ(configuration.value("TALOVEN_SERVICE_ENV"), "local");
    EXPECT_EQ(configuration.value("TALOVEN_BASE_URL"), std::nullopt);
}

TEST(Configuration, FixedValuesDropEmptyOnes) {
    // This builds from fixed pairs instead of an environment and a file; the empty URL must not
    // survive.
    const Configuration configuration({{"TALOVEN_BASE_URL", ""}, {"TALOVEN_JIRA_URL", "https://j"}});
    EXPECT_EQ(configuration.value("TALOVEN_BASE_URL"), std::nullopt);
    EXPECT_EQ(configuration.value("TALOVEN_JIRA_URL"), "https://j");
}

} // namespace
