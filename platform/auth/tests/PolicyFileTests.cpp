#include "platform/auth/PolkitAuthenticator.hpp"

#include <QFile>
#include <QMap>
#include <QXmlStreamReader>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

struct InstalledAction {
    QString id;
    QString message;
    QMap<QString, QString> defaults;
};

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

} // namespace
