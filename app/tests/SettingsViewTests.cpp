/*
 * Drives the settings screen's QML inside a Sheet, over a real TalovenApp whose service and
 * tracker addresses point at a loopback server. SettingsViewTest loads and opens the sheet, then
 * reaches the view model and the StackView through the view's properties. Its helpers push and
 * fill the help form, click at item centres, read error lines from the system log, and queue the
 * tracker's three answers. SettingsKeyboardTest adds key presses, focus walks and screenshots in
 * both themes, and checks that every control is reached and used with the keyboard alone.
 * HomeBulletinTest starts the whole app scene and checks the bulletin sheet that the root view
 * shows on the first start of a version.
 */
#include "app/TalovenApp.hpp"
#include "app/Views/Settings/SettingsViewModel.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"
#include "support/FocusMarks.hpp"
#include "support/QmlScene.hpp"
#include "support/TestApplication.hpp"
#include "support/TestPlatform.hpp"

#include <QDir>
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

// Imports the statically built plugin, so that "import Taloven" in the scene's QML resolves.
Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace {

using platform::http::testing::LoopbackServer;
using platform::http::testing::ScriptedAnswer;
using testsupport::QmlScene;

// The settings screen in a sheet over the app's real stores, the tracker on a loopback server.
class SettingsViewTest : public ::testing::Test {
protected:
    // The platform reads the loopback server's address in this initializer, which works because
    // server is declared before platform. The application is set up before the app and the scene
    // are made, and the scene's environment gets the same opener the tests inspect.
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
        // The view is created by the sheet's sourceComponent, so it only exists after the sheet is
        // opened and the events are processed.
        ASSERT_TRUE(scene->load(QStringLiteral(R"qml(
import QtQuick
import QtQuick.Controls.Material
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
        // The view exposes its view model and its StackView as properties. Every later check reads
        // state through these two objects.
        viewModel = view->property("viewModel").value<SettingsViewModel*>();
        ASSERT_NE(viewModel, nullptr);
        stack = view->property("stack").value<QQuickItem*>();
        // Waiting for the help row, the last one, means the list has made its delegates before any
        // test activates a row.
        ASSERT_TRUE(QmlScene::processUntil([this] { return scene->find(QStringLiteral("menuRow_help")); }));
    }

    // Calls the view's own QML activate function, as a row click does. The argument is the row's
    // index in the list order: What's new, privacy, terms, help.
    void activate(int row) { QMetaObject::invokeMethod(view, "activate", Q_ARG(QVariant, row)); }
    // Pushes the help form and fills in what Send needs; answers the form.
    QQuickItem* openFilledForm() {
        // The current item before the push lets the wait below tell the new form apart from an
        // earlier one still on the stack.
        const auto before = stack->property("currentItem").value<QQuickItem*>();
        activate(3);
        auto* sheet = scene->findObject(QStringLiteral("settingsSheet"));
        // Waits until the push has finished: depth 2, a new current item, a Send button, the stack
        // no longer busy and the sheet fully opened. It gives nullptr if that never happens.
        if (!QmlScene::processUntil([&] {
                auto* current = stack->property("currentItem").value<QQuickItem*>();
                return depth() == 2 && current != before && find("sendButton") &&
                       !stack->property("busy").toBool() && sheet->property("opened").toBool();
            })) {
            return nullptr;
        }
        auto* form = stack->property("currentItem").value<QQuickItem*>();
        // Only email and summary are filled, because the description already holds its default
        // text, so Send becomes enabled.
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
        // Clicks the centre of the item, mapped to window coordinates, so the press goes through
        // normal event delivery.
        QTest::mouseClick(&scene->window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // The error lines written so far from the settings screen.
    std::vector<std::string> errorLines() {
        // Flushes the app log first, so that records still buffered reach the platform's system
        // log before they are read.
        app->log().flush();
        std::vector<std::string> lines;
        for (const auto& record : platform.systemLog->records()) {
            if (record.source.file == SettingsViewModel::sourceFile) {
                // Formatted as "function | text", the shape that the tests' prefix checks expect.
                lines.push_back(record.source.function + " | " + record.text);
            }
        }
        return lines;
    }
    void serveTracker() {
        // Answers in the order the store calls: create (id 10010, key HELP-12), upload, then
        // attach.
        server.enqueue(ScriptedAnswer::json(201, R"({"issueId":"10010","issueKey":"HELP-12"})"));
        server.enqueue(ScriptedAnswer::json(201, R"({"temporaryAttachments":[]})"));
        server.enqueue(ScriptedAnswer::json(200, "{}"));
    }
    int depth() const { return stack->property("depth").toInt(); }
    QString currentTitle() const {
        return stack->property("currentItem").value<QQuickItem*>()->property("title").toString();
    }
    QQuickItem* find(const char* name) const { return scene->find(QString::fromLatin1(name)); }

    // Declared before platform, because the platform's environment is built from the server's base
    // address.
    LoopbackServer server;
    testsupport::TestPlatform platform;
    std::unique_ptr<TalovenApp> app;
    std::unique_ptr<QmlScene> scene;
    // Set in SetUp, after the sheet has opened and the view exists.
    QQuickItem* view = nullptr;
    QQuickItem* stack = nullptr;
    SettingsViewModel* viewModel = nullptr;
};

TEST_F(SettingsViewTest, TheFourRowsInOrderUnderTheTitleSettings) {
    // menuItemsValue gives the rows as variant maps. Each delegate is named "menuRow_" followed by
    // its type's name, and the root page's title is "Settings".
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
    // Rows 1 and 2 are privacy and terms: each one opens the browser and leaves the stack at depth
    // 1.
    activate(1);
    activate(2);
    EXPECT_EQ(depth(), 1);
    ASSERT_EQ(platform.webPageOpener->opened().size(), 2);
    EXPECT_EQ(platform.webPageOpener->opened()[0].path(), QStringLiteral("/pp/privacy.html"));
}

TEST_F(SettingsViewTest, WhatsNewPushesTheBulletinWithoutDone) {
    // Row 0 pushes the news bulletin. Its Done button exists but is hidden here, and the back
    // button takes its place.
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
    // Send stays disabled until email and summary hold text. Clearing the description disables it
    // again, and the email field has the focus as soon as the form is pushed.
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
    // Emits the button's clicked signal directly, with no mouse event. After the three answers the
    // alert shows the id and the form is popped back to depth 1.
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
        // Evaluates the attached EnterKey.type in the field's own QML context, which reads the
        // value set on that item.
        QQmlExpression returnKey(qmlContext(field), field, QStringLiteral("EnterKey.type"));
        EXPECT_EQ(returnKey.evaluate().toInt(), type) << name;
    }
}

// The user goes back while the request is on its way and opens the form again: the success takes
// the thanks to the list without closing the new form and what it holds.
TEST_F(SettingsViewTest, ASuccessGoesBackOnlyFromTheFormThatSent) {
    ASSERT_TRUE(openFilledForm());
    // The create answer is held, so the send is still running when the user goes back and opens a
    // new form.
    server.enqueue(
        ScriptedAnswer::holdThen(ScriptedAnswer::json(201, R"({"issueId":"10010","issueKey":"HELP-12"})")));
    server.enqueue(ScriptedAnswer::json(201, R"({"temporaryAttachments":[]})"));
    server.enqueue(ScriptedAnswer::json(200, "{}"));
    clickAt(find("sendButton"));
    ASSERT_TRUE(QmlScene::processUntil([this] { return server.requestCount() >= 1; }));
    EXPECT_TRUE(viewModel->isSending());
    clickAt(find("backButton"));
    ASSERT_TRUE(QmlScene::processUntil([this] { return depth() == 1; }));

    // A QPointer becomes null if the form is destroyed, which is how check 578 shows that the
    // success did not pop the new form.
    const QPointer<QQuickItem> second = openFilledForm();
    ASSERT_TRUE(second);
    in(second, "summaryField")->setProperty("text", QStringLiteral("Second thoughts"));
    // The new form's Send is disabled while the first request runs, and its sending indicator
    // stays hidden because this form sent nothing.
    EXPECT_FALSE(find("sendButton")->isEnabled()) << "one request at a time";
    EXPECT_FALSE(in(second, "sendingIndicator")->isVisible()) << "this form sent nothing";
    server.release();

    auto* alert = scene->findObject(QStringLiteral("reportIdAlert"));
    ASSERT_TRUE(QmlScene::processUntil([alert] { return alert->property("visible").toBool(); }));
    EXPECT_EQ(depth(), 2);
    ASSERT_TRUE(second) << "the new form stays";
    // The success shows the thanks but keeps the second form current, with its edited summary.
    // Send becomes enabled again once sending ends.
    EXPECT_EQ(stack->property("currentItem").value<QQuickItem*>(), second.data());
    EXPECT_EQ(in(second, "summaryField")->property("text").toString(), QStringLiteral("Second thoughts"));
    EXPECT_TRUE(QmlScene::processUntil([this] { return find("sendButton")->isEnabled(); }));
}

// Send pressed twice in a row: one request goes to the tracker.
TEST_F(SettingsViewTest, ADoubleClickOnSendFilesOneRequest) {
    ASSERT_TRUE(openFilledForm());
    serveTracker();
    auto* send = find("sendButton");
    // Both clicks of the double-click reach the button. The test waits until sending has ended
    // before it counts, so a late second request would still be seen.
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
    // Every tracker call fails. The failure label shows in the form that sent, and the form stays
    // pushed with the user's text.
    server.setFallback(ScriptedAnswer::json(500, "{}"));
    clickAt(find("sendButton"));
    ASSERT_TRUE(QmlScene::processUntil([&] { return in(first, "sendFailure")->isVisible(); }));
    EXPECT_EQ(depth(), 2) << "what the user wrote stays";
    EXPECT_EQ(in(first, "emailField")->property("text").toString(), QStringLiteral("ana@example.org"));

    clickAt(find("backButton"));
    ASSERT_TRUE(QmlScene::processUntil([this] { return depth() == 1; }));
    auto* second = openFilledForm();
    ASSERT_TRUE(second);
    // The label of a newly pushed form is both hidden and empty, so no failure text carries over
    // from the first form.
    EXPECT_FALSE(in(second, "sendFailure")->isVisible());
    EXPECT_EQ(in(second, "sendFailure")->property("text").toString(), QString());
}

// The sheet closes while the request is on its way: a failure is still reported and logged once.
TEST_F(SettingsViewTest, AFailureAfterTheSheetClosedIsReportedAndLogged) {
    ASSERT_TRUE(openFilledForm());
    // The held 500 answer keeps the send running while toggleModalCloser closes the sheet and
    // destroys the view model. The fallback fails any later call too.
    server.enqueue(ScriptedAnswer::holdThen(ScriptedAnswer::json(500, "{}")));
    server.setFallback(ScriptedAnswer::json(500, "{}"));
    clickAt(find("sendButton"));
    ASSERT_TRUE(QmlScene::processUntil([this] { return server.requestCount() >= 1; }));
    const QPointer<SettingsViewModel> screen = viewModel;
    scene->environment().toggleModalCloser();
    ASSERT_TRUE(QmlScene::processUntil([&screen] { return screen.isNull(); })) << "the screen is gone";
    server.release();

    // After release, the send, which outlived its screen, still writes exactly one error line and
    // captures one crash report.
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
    // The modal closer closes the sheet even while the help form is pushed on its stack.
    scene->environment().toggleModalCloser();
    EXPECT_TRUE(QmlScene::processUntil([sheet] { return !sheet->property("visible").toBool(); }));
}

// The settings and the help form with the keyboard alone.
class SettingsKeyboardTest : public SettingsViewTest {
protected:
    // The object name of the window's active focus item, or an empty string when no item has the
    // focus.
    std::string focused() const {
        auto* item = scene->window().activeFocusItem();
        return item ? item->objectName().toStdString() : std::string();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&scene->window(), key, modifiers);
    }
    // Sends Backtab with Shift, the key event that Shift+Tab produces.
    void pressBack() { press(Qt::Key_Backtab, Qt::ShiftModifier); }
    void typeKeys(const char* text) {
        // Sends one key click per character of the given text.
        for (const auto* character = text; *character; ++character) {
            QTest::keyClick(&scene->window(), *character);
        }
    }
    // Presses Tab forward, or Shift+Tab backward, count times, and records the focused name after
    // each press.
    std::vector<std::string> walk(bool forward, std::size_t count) {
        std::vector<std::string> names;
        for (std::size_t step = 0; step < count; ++step) {
            forward ? press(Qt::Key_Tab) : pressBack();
            names.push_back(focused());
        }
        return names;
    }
    static bool frameShown(QQuickItem* item) { return testsupport::shownFrameOf(item) != nullptr; }
    // The focus is on the list's current row.
    bool onRows() const {
        auto* current = find("menuList")->property("currentItem").value<QQuickItem*>();
        return current && current->hasActiveFocus();
    }
    int currentRow() const { return find("menuList")->property("currentIndex").toInt(); }
    QQuickItem* row(int index) const {
        QQuickItem* item = nullptr;
        // ListView.itemAtIndex gives null for an index that has no delegate at the moment.
        QMetaObject::invokeMethod(find("menuList"), "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item),
                                  Q_ARG(int, index));
        return item;
    }
    // The stack has no transition running and the sheet has finished opening, so key presses reach
    // settled items.
    bool settled() const {
        return !stack->property("busy").toBool() &&
               scene->findObject(QStringLiteral("settingsSheet"))->property("opened").toBool();
    }
    // The window in the light and in the dark theme; TALOVEN_SCREENSHOT_DIR keeps the pictures.
    void pictures(const QString& name) {
        QCoreApplication::processEvents();
        for (const auto* theme : {"Light", "Dark"}) {
            // Sets the Material theme on the scene's window through a QML expression. Light comes
            // first and Dark second, so the window is left dark.
            QQmlExpression set(
                qmlContext(scene->root()), scene->root(),
                QStringLiteral("Window.window.Material.theme = Material.%1").arg(QLatin1String(theme)));
            set.evaluate();
            ASSERT_FALSE(set.hasError()) << set.error().toString().toStdString();
            QCoreApplication::processEvents();
            const auto image = scene->window().grabWindow();
            ASSERT_FALSE(image.isNull());
            // Without TALOVEN_SCREENSHOT_DIR, the pictures go to the platform's root folder as
            // "<name>-light.png" and "<name>-dark.png".
            const auto folder = qEnvironmentVariable("TALOVEN_SCREENSHOT_DIR", platform.root());
            EXPECT_TRUE(image.save(QDir(folder).filePath(name + QLatin1Char('-') +
                                                         QString::fromLatin1(theme).toLower() + ".png")));
        }
    }
    // "Help" chosen with the keys from the list; answers the form once it has the focus.
    QQuickItem* openFormByKeys() {
        // End moves to the last row, which is Help, and Return opens it. The form counts as ready
        // only once the email field holds the focus.
        press(Qt::Key_End);
        press(Qt::Key_Return);
        if (!QmlScene::processUntil(
                [this] { return depth() == 2 && settled() && focused() == "emailField"; })) {
            return nullptr;
        }
        return stack->property("currentItem").value<QQuickItem*>();
    }
};

// The rows are one Tab stop: the arrows choose a row and Return opens it as a click does. Going back
// returns the focus to the row that opened the screen.
TEST_F(SettingsKeyboardTest, EveryRowOpensWithTheArrowsAndReturn) {
    // When the sheet opens, the list holds the focus with row 0 current.
    ASSERT_TRUE(QmlScene::processUntil([this] { return settled() && onRows(); }))
        << "the rows have the focus: " << focused();
    EXPECT_EQ(currentRow(), 0);
    // Down then Up comes back to row 0. Using the keys makes row 0 show its focus frame.
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    ASSERT_TRUE(row(0));
    EXPECT_TRUE(frameShown(row(0)));
    pictures(QStringLiteral("settings-keyboard-row"));

    struct Case {
        int row;
        const char* pushedTitle;
        const char* openedPath;
    };
    const Case cases[]{
        {0, "News Bulletin", nullptr},
        {1, nullptr, "/pp/privacy.html"},
        {2, nullptr, "/pp/terms.html"},
        {3, "Help", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Home, then one Down per step, moves to the case's row from row 0 each time.
        press(Qt::Key_Home);
        for (int step = 0; step < c.row; ++step) {
            press(Qt::Key_Down);
        }
        ASSERT_EQ(currentRow(), c.row);
        EXPECT_TRUE(frameShown(row(c.row)));
        const auto opened = platform.webPageOpener->opened().size();
        press(Qt::Key_Return);
        // The browser rows add one address and push nothing, so the loop goes on at depth 1.
        if (c.openedPath) {
            ASSERT_EQ(platform.webPageOpener->opened().size(), opened + 1);
            EXPECT_EQ(platform.webPageOpener->opened().back().path(), QString::fromLatin1(c.openedPath));
            EXPECT_EQ(depth(), 1);
            continue;
        }
        ASSERT_TRUE(QmlScene::processUntil([this] { return depth() == 2 && settled(); }));
        EXPECT_EQ(currentTitle(), QString::fromLatin1(c.pushedTitle));
        pictures(QStringLiteral("settings-keyboard-pushed-%1").arg(c.row));
        // Escape on a pushed page pops it, and the focus returns to the list on the row that
        // opened the page.
        press(Qt::Key_Escape);
        ASSERT_TRUE(QmlScene::processUntil([this] { return depth() == 1 && settled(); }));
        EXPECT_TRUE(QmlScene::processUntil([&] { return onRows() && currentRow() == c.row; }))
            << "back on the row that opened it: " << focused() << " " << currentRow();
    }
    // Only the two browser rows opened a page, once each.
    EXPECT_EQ(platform.webPageOpener->opened().size(), 2u);
}

TEST_F(SettingsKeyboardTest, TabGoesBetweenTheRowsAndTheCloseButtonWhichCloses) {
    ASSERT_TRUE(QmlScene::processUntil([this] { return settled() && onRows(); }));
    // The rows form a single Tab stop. From them, two Tabs reach the close button and then wrap to
    // the first row, and one Shift+Tab from the first row goes back to the close button.
    EXPECT_EQ(walk(true, 2), (std::vector<std::string>{"closeButton", "menuRow_onboarding"}));
    EXPECT_EQ(walk(false, 1), (std::vector<std::string>{"closeButton"}));
    EXPECT_TRUE(frameShown(find("closeButton")));
    pictures(QStringLiteral("settings-keyboard-close"));
    // Return on the focused close button closes the whole sheet.
    press(Qt::Key_Return);
    auto* sheet = scene->findObject(QStringLiteral("settingsSheet"));
    EXPECT_TRUE(QmlScene::processUntil([sheet] { return !sheet->property("visible").toBool(); }));
}

// A row clicked gives the list the keys, unmarked until a key is used: after the close button had
// them, a click on a row that opens a page in the browser leaves them in the list, and Down moves
// from that row.
TEST_F(SettingsKeyboardTest, ARowClickedGivesTheListTheKeys) {
    ASSERT_TRUE(QmlScene::processUntil([this] { return settled() && onRows(); }));
    EXPECT_EQ(walk(false, 1), (std::vector<std::string>{"closeButton"}));
    // A mouse click on the privacy row opens its page, moves the list's current row to 1 and gives
    // the list the keys. No focus frame shows until a key is pressed.
    clickAt(row(1));
    ASSERT_EQ(platform.webPageOpener->opened().size(), 1u);
    EXPECT_TRUE(onRows()) << "the keys are on " << focused();
    EXPECT_EQ(currentRow(), 1);
    EXPECT_TRUE(testsupport::shownFramesIn(scene->window().contentItem()).empty());
    // The first key after the click moves from the clicked row and brings the frame back.
    press(Qt::Key_Down);
    EXPECT_EQ(currentRow(), 2);
    EXPECT_TRUE(frameShown(row(2)));
}

TEST_F(SettingsKeyboardTest, EscapeClosesTheSettings) {
    ASSERT_TRUE(QmlScene::processUntil([this] { return settled() && onRows(); }));
    // Escape at the root of the stack closes the sheet, while on a pushed page it only pops that
    // page.
    press(Qt::Key_Escape);
    auto* sheet = scene->findObject(QStringLiteral("settingsSheet"));
    EXPECT_TRUE(QmlScene::processUntil([sheet] { return !sheet->property("visible").toBool(); }));
}

// The help form: Tab in the order shown (the bar's back and Send, then the fields top to bottom),
// the request type chosen with the arrows, Return typing a new line in the description, Send and
// the thanks by Return.
TEST_F(SettingsKeyboardTest, TheHelpFormIsFilledInAndSentWithTheKeys) {
    ASSERT_TRUE(QmlScene::processUntil([this] { return settled() && onRows(); }));
    auto* form = openFormByKeys();
    ASSERT_TRUE(form);
    auto* model = form->property("viewModel").value<QObject*>();
    ASSERT_TRUE(model);
    // Send is disabled while the address and the summary are empty: Tab passes it by.
    EXPECT_EQ(walk(true, 5), (std::vector<std::string>{"summaryField", "descriptionEditor", "backButton",
                                                       "requestTypePicker", "emailField"}));
    typeKeys("ana@example.org");
    // The return key goes on as the form's chain says: the address, the type, the summary.
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), "requestTypePicker");
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), "summaryField");
    typeKeys("Guide");
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), "descriptionEditor");
    // Ctrl+End puts the cursor after the default text, so Return adds a new line to the
    // description instead of moving on.
    press(Qt::Key_End, Qt::ControlModifier);
    press(Qt::Key_Return);
    typeKeys("More");
    EXPECT_EQ(model->property("description").toString(), QStringLiteral("Describe your request\nMore"));
    pictures(QStringLiteral("settings-keyboard-help-description"));

    // With Send enabled, Tab runs from the description round the whole form and back to it without
    // typing anything into the description.
    const std::vector<std::string> order{"backButton", "sendButton",   "requestTypePicker",
                                         "emailField", "summaryField", "descriptionEditor"};
    EXPECT_EQ(walk(true, order.size()), order);
    EXPECT_EQ(model->property("description").toString(), QStringLiteral("Describe your request\nMore"))
        << "Tab left the description without typing into it";
    // Shift+Tab walks the same six stops in reverse, starting from the description.
    EXPECT_EQ(walk(false, order.size()),
              (std::vector<std::string>{"summaryField", "emailField", "requestTypePicker", "sendButton",
                                        "backButton", "descriptionEditor"}));

    // The request type: Down on the closed picker chooses the next type; Space opens the list,
    // where Down and Return choose.
    walk(false, 3);
    ASSERT_EQ(focused(), "requestTypePicker");
    EXPECT_TRUE(frameShown(find("requestTypePicker")));
    pictures(QStringLiteral("settings-keyboard-help-picker"));
    // Down on the closed picker moves from type 0 to type 1 without opening its list.
    press(Qt::Key_Down);
    EXPECT_EQ(model->property("requestType").toInt(), 1);
    press(Qt::Key_Space);
    auto* picker = find("requestTypePicker");
    auto* popup = picker->property("popup").value<QObject*>();
    ASSERT_TRUE(QmlScene::processUntil([popup] { return popup->property("opened").toBool(); }));
    // In the open list, Down and Return choose type 2. The list closes, and the focus stays on the
    // picker.
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_TRUE(QmlScene::processUntil([popup] { return !popup->property("visible").toBool(); }));
    EXPECT_EQ(model->property("requestType").toInt(), 2);
    EXPECT_EQ(focused(), "requestTypePicker") << "choosing in the list stays on the picker";

    // One Shift+Tab from the picker reaches the now-enabled Send.
    pressBack();
    ASSERT_EQ(focused(), "sendButton");
    EXPECT_TRUE(frameShown(find("sendButton")));
    pictures(QStringLiteral("settings-keyboard-help-send"));
    serveTracker();
    press(Qt::Key_Return);
    auto* alert = scene->findObject(QStringLiteral("reportIdAlert"));
    ASSERT_TRUE(QmlScene::processUntil([alert] { return alert->property("opened").toBool(); }));
    // The thanks alert takes the focus on its accept button, so Return closes it. The form has
    // already been popped.
    EXPECT_EQ(focused(), "alertAccept");
    pictures(QStringLiteral("settings-keyboard-thanks"));
    press(Qt::Key_Return);
    EXPECT_TRUE(QmlScene::processUntil([alert] { return !alert->property("visible").toBool(); }));
    EXPECT_EQ(depth(), 1);
    EXPECT_EQ(server.requestCount(), 3u) << "one request with its two attachments";
}

// The root view shows the bulletin, with Done, on the first start of a version.
class HomeBulletinTest : public ::testing::Test {
protected:
    // Starts the full app scene and waits for the bulletin sheet that the root view opens. The
    // version just shown is then stored as the last seen one.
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
        // Waits for Done to exist, then returns it, or nullptr if it never appears.
        return QmlScene::processUntil([this] { return item("doneButton"); }) ? item("doneButton") : nullptr;
    }
    QQuickItem* item(const char* name) const {
        // Recursive depth-first search by object name through the window's item tree, done through
        // std::function so the lambda can call itself.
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
    // Emitting Done's clicked signal closes the bulletin sheet.
    QMetaObject::invokeMethod(button, "clicked");
    EXPECT_TRUE(QmlScene::processUntil([this] { return !sheet->property("visible").toBool(); }));
}

// The bulletin opens on its Done, which shows its frame once the keyboard is in use, and Return
// closes it.
TEST_F(HomeBulletinTest, DoneHasTheFocusAndReturnClosesTheSheet) {
    auto* button = done();
    ASSERT_TRUE(button);
    ASSERT_TRUE(QmlScene::processUntil([&] {
        return sheet->property("opened").toBool() && button->hasActiveFocus();
    })) << "Done has the focus";
    // Down is the first key event, which switches the frame on. The bulletin does not move the
    // focus off Done.
    QTest::keyClick(app->window(), Qt::Key_Down);
    EXPECT_TRUE(button->hasActiveFocus());
    EXPECT_NE(testsupport::shownFrameOf(button), nullptr);
    for (const auto* theme : {"Light", "Dark"}) {
        QQmlExpression set(qmlContext(app->window()), app->window(),
                           QStringLiteral("Material.theme = Material.%1").arg(QLatin1String(theme)));
        set.evaluate();
        QCoreApplication::processEvents();
        const auto folder = qEnvironmentVariable("TALOVEN_SCREENSHOT_DIR", platform.root());
        // The whole file name is lowercased, so it ends in "-light.png" and "-dark.png".
        EXPECT_TRUE(app->window()->grabWindow().save(
            QDir(folder).filePath(QStringLiteral("bulletin-keyboard-done-%1.png").arg(theme).toLower())));
    }
    QTest::keyClick(app->window(), Qt::Key_Return);
    EXPECT_TRUE(QmlScene::processUntil([this] { return !sheet->property("visible").toBool(); }));
}

// In a small window the bulletin is longer than its sheet: the arrows, Page Up/Down, Home and End
// scroll it while Done keeps the focus.
TEST_F(HomeBulletinTest, TheKeysScrollALongBulletin) {
    auto* button = done();
    ASSERT_TRUE(button);
    // At 480 by 480 the bulletin's content must end up more than 60 pixels taller than its view,
    // so every key below has room to scroll.
    app->window()->resize(480, 480);
    auto* text = item("bulletinSections");
    ASSERT_TRUE(text);
    ASSERT_TRUE(QmlScene::processUntil([&] {
        return button->hasActiveFocus() && text->property("contentHeight").toReal() > text->height() + 60;
    }));
    // The scroll offset is measured from originY, so 0 means the top of the content.
    const auto position = [text] {
        return text->property("contentY").toReal() - text->property("originY").toReal();
    };
    const auto bottom = [text] {
        return text->property("contentHeight").toReal() - text->height();
    };
    ASSERT_EQ(position(), 0);

    // One Down scrolls by one step. PageDown scrolls further, End reaches the bottom, and one Up
    // from there comes back exactly one step.
    QTest::keyClick(app->window(), Qt::Key_Down);
    const auto step = position();
    EXPECT_GT(step, 0);
    QTest::keyClick(app->window(), Qt::Key_PageDown);
    EXPECT_GT(position(), step);
    QTest::keyClick(app->window(), Qt::Key_End);
    EXPECT_DOUBLE_EQ(position(), bottom());
    QTest::keyClick(app->window(), Qt::Key_Up);
    EXPECT_DOUBLE_EQ(position(), bottom() - step);
    QTest::keyClick(app->window(), Qt::Key_PageUp);
    EXPECT_LT(position(), bottom() - step);
    QTest::keyClick(app->window(), Qt::Key_End);
    // Home returns to the top even straight after End. Through all of this the focus stays on Done
    // and the sheet stays open.
    QTest::keyClick(app->window(), Qt::Key_Home);
    EXPECT_DOUBLE_EQ(position(), 0);
    EXPECT_TRUE(button->hasActiveFocus());
    EXPECT_TRUE(sheet->property("visible").toBool());
}

// The root view's own bulletin lies outside the modal closer's scope: a link's toggle leaves it.
TEST_F(HomeBulletinTest, TheModalCloserLeavesTheRootsSheetOpen) {
    // The wait gives a close time to happen. The sheet is still visible afterwards, because the
    // root view's bulletin does not follow the modal closer.
    app->environment()->toggleModalCloser();
    QTest::qWait(300);
    EXPECT_TRUE(sheet->property("visible").toBool());
}

} // namespace
