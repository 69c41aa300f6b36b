#include "app/TalovenApp.hpp"
#include "app/Views/Settings/SettingsViewModel.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"
#include "support/QmlScene.hpp"
#include "support/TestApplication.hpp"
#include "support/TestPlatform.hpp"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace {

using platform::http::testing::LoopbackServer;
using platform::http::testing::ScriptedAnswer;
using testsupport::QmlScene;

// The settings screen in a sheet over the app's real stores, the tracker on a loopback server.
class SettingsViewTest : public ::testing::Test {
protected:
    SettingsViewTest()
        : platform({{"TALOVEN_SERVICE_ENV", "local"},
                    {"TALOVEN_BASE_URL", server.baseUrl()},
                    {"TALOVEN_JIRA_URL", server.baseUrl() + "/desk"}}) {
        testsupport::application();
        app = std::make_unique<TalovenApp>(platform.make());
        scene = std::make_unique<QmlScene>(app->stores(), QSize{520, 720});
        scene->environment().setWebPageOpener(platform.webPageOpener.get());
        scene->environment().setScreenReporter(&app->screenReporter());
    }

    void SetUp() override {
        ASSERT_TRUE(scene->load(QStringLiteral(R"qml(
import QtQuick
import Taloven

Item {
    Sheet {
        id: sheet
        objectName: "settingsSheet"
        sourceComponent: SettingsView { objectName: "settingsView" }
    }
}
)qml")));
        auto* sheet = scene->findObject(QStringLiteral("settingsSheet"));
        ASSERT_TRUE(sheet);
        QMetaObject::invokeMethod(sheet, "open");
        ASSERT_TRUE(QmlScene::processUntil([this] { return scene->find(QStringLiteral("settingsView")); }));
        view = scene->find(QStringLiteral("settingsView"));
        viewModel = view->property("viewModel").value<SettingsViewModel*>();
        ASSERT_NE(viewModel, nullptr);
        stack = view->property("stack").value<QQuickItem*>();
        ASSERT_TRUE(QmlScene::processUntil([this] { return scene->find(QStringLiteral("menuRow_help")); }));
    }

    void activate(int row) { QMetaObject::invokeMethod(view, "activate", Q_ARG(QVariant, row)); }
    // Pushes the help form and fills in what Send needs; answers the form.
    QQuickItem* openFilledForm() {
        const auto before = stack->property("currentItem").value<QQuickItem*>();
        activate(3);
        auto* sheet = scene->findObject(QStringLiteral("settingsSheet"));
        if (!QmlScene::processUntil([&] {
                auto* current = stack->property("currentItem").value<QQuickItem*>();
                return depth() == 2 && current != before && find("sendButton") &&
                       !stack->property("busy").toBool() && sheet->property("opened").toBool();
            })) {
            return nullptr;
        }
        auto* form = stack->property("currentItem").value<QQuickItem*>();
        in(form, "emailField")->setProperty("text", QStringLiteral("ana@example.org"));
        in(form, "summaryField")->setProperty("text", QStringLiteral("Guide"));
        return form;
    }
    // The item of that name inside `item` (a form: a popped one may still be on its way out).
    static QQuickItem* in(QQuickItem* item, const char* name) {
        if (item->objectName() == QLatin1String(name)) {
            return item;
        }
        for (auto* child : item->childItems()) {
            if (auto* found = in(child, name)) {
                return found;
            }
        }
        return nullptr;
    }
    void clickAt(QQuickItem* item) {
        QTest::mouseClick(&scene->window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // The error lines written so far from the settings screen.
    std::vector<std::string> errorLines() {
        app->log().flush();
        std::vector<std::string> lines;
        for (const auto& record : platform.systemLog->records()) {
            if (record.source.file == SettingsViewModel::sourceFile) {
                lines.push_back(record.source.function + " | " + record.text);
            }
        }
        return lines;
    }
    void serveTracker() {
        server.enqueue(ScriptedAnswer::json(201, R"({"issueId":"10010","issueKey":"HELP-12"})"));
        server.enqueue(ScriptedAnswer::json(201, R"({"temporaryAttachments":[]})"));
        server.enqueue(ScriptedAnswer::json(200, "{}"));
    }
    int depth() const { return stack->property("depth").toInt(); }
    QString currentTitle() const {
        return stack->property("currentItem").value<QQuickItem*>()->property("title").toString();
    }
    QQuickItem* find(const char* name) const { return scene->find(QString::fromLatin1(name)); }

    LoopbackServer server;
    testsupport::TestPlatform platform;
    std::unique_ptr<TalovenApp> app;
    std::unique_ptr<QmlScene> scene;
    QQuickItem* view = nullptr;
    QQuickItem* stack = nullptr;
    SettingsViewModel* viewModel = nullptr;
};

TEST_F(SettingsViewTest, TheFourRowsInOrderUnderTheTitleSettings) {
    const auto rows = viewModel->menuItemsValue();
    ASSERT_EQ(rows.size(), 4);
    QStringList titles;
    for (const auto& row : rows) {
        titles << row.toMap().value(QStringLiteral("title")).toString();
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("What's new"), QStringLiteral("Privacy policy"),
                                   QStringLiteral("Terms of use"), QStringLiteral("Help")}));
    for (const auto* name : {"menuRow_onboarding", "menuRow_privacy", "menuRow_terms", "menuRow_help"}) {
        EXPECT_TRUE(find(name)) << name;
    }
    EXPECT_EQ(currentTitle(), QStringLiteral("Settings"));
    EXPECT_TRUE(find("closeButton"));
}

TEST_F(SettingsViewTest, PolicyRowsOpenTheBrowserAndPushNothing) {
    activate(1);
    activate(2);
    EXPECT_EQ(depth(), 1);
    ASSERT_EQ(platform.webPageOpener->opened().size(), 2);
    EXPECT_EQ(platform.webPageOpener->opened()[0].path(), QStringLiteral("/pp/privacy.html"));
}

TEST_F(SettingsViewTest, WhatsNewPushesTheBulletinWithoutDone) {
    activate(0);
    ASSERT_TRUE(QmlScene::processUntil([this] { return depth() == 2; }));
    EXPECT_EQ(currentTitle(), QStringLiteral("News Bulletin"));
    auto* done = find("doneButton");
    ASSERT_TRUE(done);
    EXPECT_FALSE(done->isVisible());
    EXPECT_TRUE(find("backButton"));
}

TEST_F(SettingsViewTest, HelpPushesTheFormWhoseSendFilesTheRequestAndThanks) {
    activate(3);
    ASSERT_TRUE(QmlScene::processUntil([this] { return depth() == 2 && find("sendButton"); }));
    EXPECT_EQ(currentTitle(), QStringLiteral("Help"));
    EXPECT_EQ(viewModel->appVersion(), QStringLiteral("2.0.15"));
    EXPECT_EQ(find("versionValue")->property("text").toString(), QStringLiteral("2.0.15"));
    auto* send = find("sendButton");
    EXPECT_FALSE(send->isEnabled());
    EXPECT_TRUE(find("emailField")->hasActiveFocus());
    find("emailField")->setProperty("text", QStringLiteral("a"));
    find("summaryField")->setProperty("text", QStringLiteral("b"));
    EXPECT_TRUE(send->isEnabled());
    find("descriptionEditor")->setProperty("text", QString());
    EXPECT_FALSE(send->isEnabled());
    find("descriptionEditor")->setProperty("text", QStringLiteral("c"));

    server.enqueue(ScriptedAnswer::json(201, R"({"issueId":"10010","issueKey":"HELP-12"})"));
    server.enqueue(ScriptedAnswer::json(201, R"({"temporaryAttachments":[]})"));
    server.enqueue(ScriptedAnswer::json(200, "{}"));
    QMetaObject::invokeMethod(send, "clicked");
    auto* alert = scene->findObject(QStringLiteral("reportIdAlert"));
    ASSERT_TRUE(alert);
    ASSERT_TRUE(QmlScene::processUntil([alert] { return alert->property("visible").toBool(); }));
    EXPECT_EQ(alert->property("title").toString(), QStringLiteral("Thank you!"));
    EXPECT_EQ(alert->property("message").toString(),
              QStringLiteral("Your request with ID 10010 has been sent. We will get back to you ASAP."));
    EXPECT_EQ(depth(), 1);
}

TEST_F(SettingsViewTest, EveryFieldButTheLastHasTheNextReturnKeyAndTheDescriptionDone) {
    auto* form = openFilledForm();
    ASSERT_TRUE(form);
    const std::pair<const char*, Qt::EnterKeyType> fields[] = {
        {"emailField", Qt::EnterKeyNext},
        {"summaryField", Qt::EnterKeyNext},
        {"descriptionEditor", Qt::EnterKeyDone},
    };
    for (const auto& [name, type] : fields) {
        // Read from the item itself: Qt 6.4's text editor does not pass the type on to input methods.
        auto* field = in(form, name);
        QQmlExpression returnKey(qmlContext(field), field, QStringLiteral("EnterKey.type"));
        EXPECT_EQ(returnKey.evaluate().toInt(), type) << name;
    }
}

// The user goes back while the request is on its way and opens the form again: the success takes
// the thanks to the list without closing the new form and what it holds.
TEST_F(SettingsViewTest, ASuccessGoesBackOnlyFromTheFormThatSent) {
    ASSERT_TRUE(openFilledForm());
    server.enqueue(
        ScriptedAnswer::holdThen(ScriptedAnswer::json(201, R"({"issueId":"10010","issueKey":"HELP-12"})")));
    server.enqueue(ScriptedAnswer::json(201, R"({"temporaryAttachments":[]})"));
    server.enqueue(ScriptedAnswer::json(200, "{}"));
    clickAt(find("sendButton"));
    ASSERT_TRUE(QmlScene::processUntil([this] { return server.requestCount() >= 1; }));
    EXPECT_TRUE(viewModel->isSending());
    clickAt(find("backButton"));
    ASSERT_TRUE(QmlScene::processUntil([this] { return depth() == 1; }));

    const QPointer<QQuickItem> second = openFilledForm();
    ASSERT_TRUE(second);
    in(second, "summaryField")->setProperty("text", QStringLiteral("Second thoughts"));
    EXPECT_FALSE(find("sendButton")->isEnabled()) << "one request at a time";
    EXPECT_FALSE(in(second, "sendingIndicator")->isVisible()) << "this form sent nothing";
    server.release();

    auto* alert = scene->findObject(QStringLiteral("reportIdAlert"));
    ASSERT_TRUE(QmlScene::processUntil([alert] { return alert->property("visible").toBool(); }));
    EXPECT_EQ(depth(), 2);
    ASSERT_TRUE(second) << "the new form stays";
    EXPECT_EQ(stack->property("currentItem").value<QQuickItem*>(), second.data());
    EXPECT_EQ(in(second, "summaryField")->property("text").toString(), QStringLiteral("Second thoughts"));
    EXPECT_TRUE(QmlScene::processUntil([this] { return find("sendButton")->isEnabled(); }));
}

// Send pressed twice in a row: one request goes to the tracker.
TEST_F(SettingsViewTest, ADoubleClickOnSendFilesOneRequest) {
    ASSERT_TRUE(openFilledForm());
    serveTracker();
    auto* send = find("sendButton");
    QTest::mouseDClick(&scene->window(), Qt::LeftButton, {},
                       send->mapToScene(QPointF(send->width() / 2, send->height() / 2)).toPoint());
    auto* alert = scene->findObject(QStringLiteral("reportIdAlert"));
    ASSERT_TRUE(QmlScene::processUntil([alert] { return alert->property("visible").toBool(); }));
    ASSERT_TRUE(QmlScene::processUntil([this] { return !viewModel->isSending(); }));
    EXPECT_EQ(server.requestCount(), 3u) << "one request with its two attachments";
    EXPECT_EQ(depth(), 1);
}

// A failure shows in the form that sent; a form opened afterwards starts clean.
TEST_F(SettingsViewTest, AFailureStaysWithItsFormAndANewFormStartsClean) {
    auto* first = openFilledForm();
    ASSERT_TRUE(first);
    server.setFallback(ScriptedAnswer::json(500, "{}"));
    clickAt(find("sendButton"));
    ASSERT_TRUE(QmlScene::processUntil([&] { return in(first, "sendFailure")->isVisible(); }));
    EXPECT_EQ(depth(), 2) << "what the user wrote stays";
    EXPECT_EQ(in(first, "emailField")->property("text").toString(), QStringLiteral("ana@example.org"));

    clickAt(find("backButton"));
    ASSERT_TRUE(QmlScene::processUntil([this] { return depth() == 1; }));
    auto* second = openFilledForm();
    ASSERT_TRUE(second);
    EXPECT_FALSE(in(second, "sendFailure")->isVisible());
    EXPECT_EQ(in(second, "sendFailure")->property("text").toString(), QString());
}

// The sheet closes while the request is on its way: a failure is still reported and logged once.
TEST_F(SettingsViewTest, AFailureAfterTheSheetClosedIsReportedAndLogged) {
    ASSERT_TRUE(openFilledForm());
    server.enqueue(ScriptedAnswer::holdThen(ScriptedAnswer::json(500, "{}")));
    server.setFallback(ScriptedAnswer::json(500, "{}"));
    clickAt(find("sendButton"));
    ASSERT_TRUE(QmlScene::processUntil([this] { return server.requestCount() >= 1; }));
    const QPointer<SettingsViewModel> screen = viewModel;
    scene->environment().toggleModalCloser();
    ASSERT_TRUE(QmlScene::processUntil([&screen] { return screen.isNull(); })) << "the screen is gone";
    server.release();

    ASSERT_TRUE(QmlScene::processUntil([this] { return !errorLines().empty(); }));
    const auto lines = errorLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("sendReport(ticket:) | sending report: ", 0), 0u) << lines[0];
    EXPECT_EQ(platform.crashReporter->captured().size(), 1u);
}

TEST_F(SettingsViewTest, TheModalCloserClosesTheSheetWhateverIsPushed) {
    activate(3);
    ASSERT_TRUE(QmlScene::processUntil([this] { return depth() == 2; }));
    auto* sheet = scene->findObject(QStringLiteral("settingsSheet"));
    ASSERT_TRUE(sheet);
    scene->environment().toggleModalCloser();
    EXPECT_TRUE(QmlScene::processUntil([sheet] { return !sheet->property("visible").toBool(); }));
}

// The root view shows the bulletin, with Done, on the first start of a version.
class HomeBulletinTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::application();
        app = std::make_unique<TalovenApp>(platform.make());
        ASSERT_TRUE(app->showScene());
        auto* root = app->engine()->rootObjects().constFirst();
        ASSERT_TRUE(QmlScene::processUntil([&] {
            sheet = root->findChild<QObject*>(QStringLiteral("bulletinSheet"));
            return sheet && sheet->property("visible").toBool();
        }));
        EXPECT_EQ(platform.userDefaults->string(QStringLiteral("lastOnBoardingSeen")),
                  QStringLiteral("2.0.15"));
    }

    QQuickItem* done() const {
        return QmlScene::processUntil([this] { return item("doneButton"); }) ? item("doneButton") : nullptr;
    }
    QQuickItem* item(const char* name) const {
        std::function<QQuickItem*(QQuickItem*)> search = [&](QQuickItem* at) -> QQuickItem* {
            if (at->objectName() == QLatin1String(name)) {
                return at;
            }
            for (auto* child : at->childItems()) {
                if (auto* found = search(child)) {
                    return found;
                }
            }
            return nullptr;
        };
        return search(app->window()->contentItem());
    }

    testsupport::TestPlatform platform;
    std::unique_ptr<TalovenApp> app;
    QObject* sheet = nullptr;
};

TEST_F(HomeBulletinTest, DoneClosesTheSheet) {
    auto* button = done();
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isVisible());
    QMetaObject::invokeMethod(button, "clicked");
    EXPECT_TRUE(QmlScene::processUntil([this] { return !sheet->property("visible").toBool(); }));
}

// The root view's own bulletin lies outside the modal closer's scope: a link's toggle leaves it.
TEST_F(HomeBulletinTest, TheModalCloserLeavesTheRootsSheetOpen) {
    app->environment()->toggleModalCloser();
    QTest::qWait(300);
    EXPECT_TRUE(sheet->property("visible").toBool());
}

} // namespace
