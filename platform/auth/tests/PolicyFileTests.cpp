/*
 * Checks the polkit action file shipped with the app and the installer script's check mode. A
 * small XML reader pulls out each action's id, untranslated message and defaults, and the tests
 * compare them with what PolkitAuthenticator asks for. The installer tests run the script through
 * a shell and read its exit status and output. Both sets of tests find their files under the
 * folder named by the TALOVEN_TEST_DATA environment variable.
 */
#include "platform/auth/PolkitAuthenticator.hpp"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace {

struct InstalledAction {
    QString id;
    QString message;
    QMap<QString, QString> defaults;
};

// Reads the file in document order: each action element opens a new entry, and later message and
// defaults children are attributed to the last one opened. Only the message without xml:lang is
// kept, so translations cannot overwrite it. Every element inside defaults becomes a name-to-text
// pair; for example, <allow_any>auth_self</allow_any> gives allow_any mapped to auth_self.
QList<InstalledAction> actionsOf(const QString& file) {
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << file.toStdString();
        return {};
    }
    QList<InstalledAction> actions;
    QXmlStreamReader xml(&input);
    bool inDefaults = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name().toString();
            if (name == "action") {
                actions.append({xml.attributes().value("id").toString(), {}, {}});
            } else if (name == "defaults") {
                inDefaults = true;
            } else if (name == "message" && !actions.isEmpty() &&
                       xml.attributes().value("xml:lang").isEmpty()) {
                actions.last().message = xml.readElementText();
            } else if (inDefaults && !actions.isEmpty()) {
                actions.last().defaults.insert(name, xml.readElementText());
            }
        } else if (xml.isEndElement() && xml.name() == QStringLiteral("defaults")) {
            // Without clearing the flag here, later elements of the action would also be taken as
            // defaults.
            inDefaults = false;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return actions;
}

// The installed action is what polkit knows: its id must be the one the app asks for, its message is
// the prompt's only text, and its defaults must ask every user for their own password, never keeping
// the answer (the app's grace period is its own).
TEST(PolicyFile, DeclaresTheAppsActionAskingForTheUsersOwnPassword) {
    const auto folder = QString::fromLocal8Bit(std::getenv("TALOVEN_TEST_DATA"));
    const auto actions = actionsOf(folder + "/org.taloven.policy");
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions.first().id, QString::fromLatin1(platform::auth::PolkitAuthenticator::defaultActionId));
    EXPECT_EQ(actions.first().message, QStringLiteral("Authorize to access this content"));
    const QMap<QString, QString> expected{
        {"allow_any", "auth_self"}, {"allow_inactive", "auth_self"}, {"allow_active", "auth_self"}};
    EXPECT_EQ(actions.first().defaults, expected);
}

struct ScriptRun {
    int status;
    std::string output;
};

// The dependency installer in its checking mode, which installs nothing; `actionsFolder` stands in
// for polkit's when given.
ScriptRun checkInstallation(const std::string& actionsFolder = {}) {
    const std::string script =
        std::string(std::getenv("TALOVEN_TEST_DATA")) + "/../../scripts/install-deps.sh";
    const std::string environment =
        actionsFolder.empty() ? std::string() : "TALOVEN_POLKIT_ACTIONS_DIR='" + actionsFolder + "' ";
    // The command runs through the shell, so the variable prefix applies to the script alone.
    // Paths go in single quotes, and 2>&1 gathers the script's complaints into the output that the
    // assertions search.
    FILE* pipe = popen((environment + "'" + script + "' --check 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << script;
        return {-1, {}};
    }
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof(buffer), pipe) != nullptr) {
        output += buffer;
    }
    const int status = pclose(pipe);
    // A script killed by a signal reports -1, which no test expects.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// `make run` and `make test` run the installer first, which puts the action where polkit reads it.
TEST(PolicyFile, IsInstalledWherePolkitReadsIt) {
    const auto run = checkInstallation();
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(PolicyFile, TheInstallerFindsAMissingOrChangedActionFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string actions = folder.path().toStdString();
    const std::string installed = actions + "/org.taloven.policy";

    // With an empty folder, the check must fail with status 1 and name the missing file. An exact
    // copy must then pass, and one appended line must make the copy differ and fail again.
    auto run = checkInstallation(actions);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("missing or changed: " + installed), std::string::npos) << run.output;

    const auto source = QString::fromLocal8Bit(std::getenv("TALOVEN_TEST_DATA")) + "/org.taloven.policy";
    ASSERT_TRUE(QFile::copy(source, QString::fromStdString(installed)));
    run = checkInstallation(actions);
    EXPECT_EQ(run.status, 0) << run.output;

    QFile changed(QString::fromStdString(installed));
    ASSERT_TRUE(changed.open(QIODevice::Append));
    changed.write("<!-- an older copy -->\n");
    changed.close();
    run = checkInstallation(actions);
    EXPECT_EQ(run.status, 1) << run.output;
}

} // namespace
