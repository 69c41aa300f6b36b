/*
 * Exercises the settings view model and the help form's view model with no QML, over the app's
 * real settings store and a scripted tracker server. The fixture wires the store, the screen
 * reporter and the platform's web page opener into the screen and then calls appear(), so every
 * test starts with the rows built. Row activation either opens a page through the opener or
 * returns a route name for the view to push. sendReport runs the store's openIssue as a task that
 * runTask drives to its end. The screen then either raises the thanks alert and deletes the
 * attachments, or emits reportFailed, writes one error line and leaves the files in place.
 */
#include "SupportRequestFixture.hpp"
#include "app/Views/Settings/OpenIssueViewModel.hpp"
#include "app/Views/Settings/SettingsViewModel.hpp"
#include "app/Views/Settings/WebPageAddress.hpp"

#include <QSignalSpy>
#include <httplib.h>

namespace supportrequests {
namespace {

namespace fs = std::filesystem;

class SettingsViewModelTest : public SupportRequestFixture {
protected:
    // The setters run before appear(), so the rows are built with the store, the reporter and the
    // opener already in place.
    SettingsViewModelTest() {
        screen.setStore(app->settingsStore());
        screen.setReporter(&app->screenReporter());
        screen.setWebPageOpener(platform.webPageOpener.get());
        screen.appear();
    }

    static TVKAPI::OpenIssueRequest ticket() {
        return TVKAPI::OpenIssueRequest{
            "ana@example.org", "Guide", "Empty", TVKAPI::JiraRequestType::reportBug, {}};
    }

    // Finds a row by its type rather than by position, and gives -1 when no row has that type.
    int indexOf(MenuItemType type) const {
        const auto& rows = screen.menuItems();
        for (std::size_t index = 0; index < rows.size(); ++index) {
            if (rows[index].type == type) {
                return static_cast<int>(index);
            }
        }
        return -1;
    }

    SettingsViewModel screen;
};

// activate returns an empty string for rows that only open a page, and the route name for rows
// that push a screen. The opener records exactly the two policy addresses, in the order they were
// activated, and the pushing rows add none.
TEST_F(SettingsViewModelTest, PolicyRowsOpenTheirPagesAndPushNothing) {
    EXPECT_EQ(screen.activate(indexOf(MenuItemType::privacy)), QString());
    EXPECT_EQ(screen.activate(indexOf(MenuItemType::terms)), QString());
    EXPECT_EQ(platform.webPageOpener->opened(),
              (QList<QUrl>{QUrl(QStringLiteral("https://taloven.app/pp/privacy.html")),
                           QUrl(QStringLiteral("https://taloven.app/pp/terms.html"))}));
    EXPECT_EQ(screen.activate(indexOf(MenuItemType::onboarding)), QStringLiteral("onboarding"));
    EXPECT_EQ(screen.activate(indexOf(MenuItemType::help)), QStringLiteral("help"));
    EXPECT_EQ(platform.webPageOpener->opened().size(), 2);
}

// A second appear() replaces the rows: the titles stay the same while the ids are new.
TEST_F(SettingsViewModelTest, EachAppearanceRebuildsTheRows) {
    const auto before = screen.menuItems();
    screen.appear();
    ASSERT_EQ(screen.menuItems().size(), 4u);
    EXPECT_NE(screen.menuItems()[0].id, before[0].id);
    EXPECT_EQ(screen.menuItems()[0].title, before[0].title);
}

// The version text is the short version, a dot, then the build number: "2.0" and "15" give
// "2.0.15". With both parts empty, only the dot remains.
TEST_F(SettingsViewModelTest, TheVersionTextIsShortVersionPointBuild) {
    EXPECT_EQ(screen.appVersion(), QStringLiteral("2.0.15"));
    EXPECT_EQ((BundleInfo{QStringLiteral("2.1"), QStringLiteral("45")}.appVersionText()),
              QStringLiteral("2.1.45"));
    EXPECT_EQ(BundleInfo{}.appVersionText(), QStringLiteral("."));
}

// parse accepts only http and https addresses that have a host. Other schemes, a https address
// with no host, the empty string and the app's own scheme all give no address.
TEST(WebPageAddressTest, OnlyWebAddressesAreOpened) {
    for (const auto* text : {"https://taloven.app/pp/privacy.html", "http://taloven.app/pp/terms.html"}) {
        EXPECT_TRUE(WebPageAddress::parse(QString::fromLatin1(text))) << text;
    }
    for (const auto* text : {"file:///etc/passwd", "javascript:alert(1)", "smb://host/share",
                             "https:///nohost", "", "taloven://play?channelId=1", "mailto:a@b.c"}) {
        EXPECT_FALSE(WebPageAddress::parse(QString::fromLatin1(text))) << text;
    }
}

// On success the view model, not the store, deletes both attachment files. It emits reportSent
// once and shows the id from the create call. Closing the alert also clears reportId.
TEST_F(SettingsViewModelTest, ASuccessfulSendThanksWithTheIdAndRemovesTheAttachments) {
    serveTracker();
    QSignalSpy sent(&screen, &SettingsViewModel::reportSent);
    runTask(screen.sendReport(ticket()));
    EXPECT_EQ(sent.count(), 1);
    EXPECT_TRUE(screen.showingReportIdAlert());
    EXPECT_EQ(screen.reportId(), QStringLiteral("10010"));
    EXPECT_EQ(screen.reportIdMessage(),
              QStringLiteral("Your request with ID 10010 has been sent. We will get back to you ASAP."));
    EXPECT_FALSE(fs::exists(temporary() / "Logs.zip"));
    EXPECT_FALSE(fs::exists(temporary() / "DeviceInfo.txt"));

    screen.closeReportIdAlert();
    EXPECT_FALSE(screen.showingReportIdAlert());
    EXPECT_EQ(screen.reportId(), QString());
}

// A 500 fallback makes every tracker call fail. The screen emits reportFailed once with a
// non-empty message and leaves isSending false. It writes one error line that starts with the
// function name, and captures one crash report.
TEST_F(SettingsViewModelTest, AFailedSendKeepsTheFormOpenWithItsFailureAndWritesOneLine) {
    server.setFallback(ScriptedAnswer::json(500, "{}"));
    QSignalSpy sent(&screen, &SettingsViewModel::reportSent);
    QSignalSpy failed(&screen, &SettingsViewModel::reportFailed);
    runTask(screen.sendReport(ticket()));
    EXPECT_EQ(sent.count(), 0);
    EXPECT_FALSE(screen.showingReportIdAlert());
    EXPECT_FALSE(screen.isSending());
    ASSERT_EQ(failed.count(), 1);
    EXPECT_FALSE(failed.at(0).at(0).toString().isEmpty());
    const auto lines = errorLines(SettingsViewModel::sourceFile);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("sendReport(ticket:) | sending report: ", 0), 0u) << lines[0];
    EXPECT_EQ(platform.crashReporter->captured().size(), 1u);
    EXPECT_TRUE(fs::exists(temporary() / "DeviceInfo.txt")) << "stays until the next request";

    // Sent again, it goes through.
    server.setFallback(ScriptedAnswer{});
    serveTracker();
    runTask(screen.sendReport(ticket()));
    EXPECT_EQ(sent.count(), 1);
    EXPECT_EQ(failed.count(), 1);
}

// std::filesystem::remove fails on a non-empty directory, so the file written inside keeps the
// archive's place from being deleted. The send still ends in the thanks alert, and the failed
// clean-up adds exactly one error line.
TEST_F(SettingsViewModelTest, AFailingCleanUpStillThanksAndIsLogged) {
    server.enqueue(ScriptedAnswer::json(201, created));
    server.enqueue(ScriptedAnswer::json(201, uploaded));
    // While the tracker attaches, the archive's place becomes something that cannot be removed.
    const auto blocked = temporary() / "Logs.zip";
    server.route("/desk/rest/servicedeskapi/request/10010/attachment",
                 [blocked](const httplib::Request&, httplib::Response& response) {
                     fs::remove(blocked);
                     fs::create_directory(blocked);
                     std::ofstream(blocked / "blocker") << "x";
                     response.status = 200;
                     response.set_content(attached, "application/json");
                 });
    runTask(screen.sendReport(ticket()));
    EXPECT_TRUE(screen.showingReportIdAlert());
    EXPECT_EQ(screen.reportId(), QStringLiteral("10010"));
    const auto lines = errorLines(SettingsViewModel::sourceFile);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("sendReport(ticket:) | sending report: ", 0), 0u) << lines[0];
}

// The held first answer keeps the first send running. The form's send() is refused while it runs.
// A second sendReport finishes without any call to the tracker, so after release the server has
// seen only the first send's three requests.
TEST_F(SettingsViewModelTest, ASecondSendWhileOneRunsIsNotStarted) {
    server.enqueue(ScriptedAnswer::holdThen(ScriptedAnswer::json(201, created)));
    server.enqueue(ScriptedAnswer::json(201, uploaded));
    server.enqueue(ScriptedAnswer::json(200, attached));
    auto first = screen.sendReport(ticket());
    EXPECT_TRUE(screen.isSending());
    EXPECT_FALSE(screen.send(QVariant::fromValue(ticket()))) << "the form's Send is refused";
    runTask(screen.sendReport(ticket()));
    server.release();
    runTask(std::move(first));
    EXPECT_EQ(server.requestCount(), 3u);
    EXPECT_EQ(screen.reportId(), QStringLiteral("10010"));
}

struct SendRuleCase {
    const char* email;
    const char* summary;
    const char* description;
    bool canSend;
};

// canSend needs each of the three texts to have at least one character, and a single space counts.
// The description starts with its default text, while email and summary start empty.
TEST(OpenIssueViewModelTest, SendNeedsACharacterInEachText) {
    OpenIssueViewModel form;
    EXPECT_FALSE(form.canSend()) << "email and summary start empty";
    EXPECT_EQ(form.property("description").toString(), QStringLiteral("Describe your request"));
    const SendRuleCase cases[] = {
        {"a", "b", "Describe your request", true},
        {" ", " ", " ", true},
        {"", "b", "c", false},
        {"a", "", "c", false},
        {"a", "b", "", false},
    };
    for (const auto& given : cases) {
        form.setProperty("email", QString::fromUtf8(given.email));
        form.setProperty("summary", QString::fromUtf8(given.summary));
        form.setProperty("description", QString::fromUtf8(given.description));
        EXPECT_EQ(form.canSend(), given.canSend)
            << given.email << "|" << given.summary << "|" << given.description;
    }
}

// request() copies the texts as typed, with no trimming or address check. Each requestType index
// from 0 to 4 gives a request whose raw value is that same index. The form never adds attachments.
TEST(OpenIssueViewModelTest, TheRequestGoesAsTypedWithoutAttachments) {
    OpenIssueViewModel form;
    form.setProperty("email", QStringLiteral(" not an address "));
    form.setProperty("summary", QStringLiteral("S"));
    for (int type = 0; type < 5; ++type) {
        form.setRequestType(type);
        const auto request = form.request();
        EXPECT_EQ(request.email, " not an address ");
        EXPECT_EQ(request.description, "Describe your request");
        EXPECT_EQ(TVKAPI::rawValue(request.requestType), type);
        EXPECT_TRUE(request.attachments.empty());
    }
}

// The focus chain runs email, request type, summary, description. Past the last field, and from
// -1, nextFocus gives -1.
TEST(OpenIssueViewModelTest, TheFocusChainAndTheTypes) {
    using Field = OpenIssueViewModel::FocusedField;
    EXPECT_EQ(OpenIssueViewModel::nextFocus(int(Field::email)), int(Field::requestType));
    EXPECT_EQ(OpenIssueViewModel::nextFocus(int(Field::requestType)), int(Field::summary));
    EXPECT_EQ(OpenIssueViewModel::nextFocus(int(Field::summary)), int(Field::description));
    EXPECT_EQ(OpenIssueViewModel::nextFocus(int(Field::description)), -1);
    EXPECT_EQ(OpenIssueViewModel::nextFocus(-1), -1);

    // The five request types are maps holding a title and a symbol name, in the order given by the
    // expected table below.
    const auto types = OpenIssueViewModel::requestTypes();
    ASSERT_EQ(types.size(), 5);
    const std::pair<const char*, const char*> expected[] = {{"Technical Support", "hammer"},
                                                            {"Other questions", "questionmark"},
                                                            {"Report bug", "ladybug"},
                                                            {"Suggest new feature", "lightbulb.max"},
                                                            {"Suggest improvement", "hand.thumbsup"}};
    for (int index = 0; index < 5; ++index) {
        const auto row = types[index].toMap();
        EXPECT_EQ(row.value(QStringLiteral("title")).toString(), QString::fromUtf8(expected[index].first));
        EXPECT_EQ(row.value(QStringLiteral("symbol")).toString(), QString::fromUtf8(expected[index].second));
    }
}

} // namespace
} // namespace supportrequests
