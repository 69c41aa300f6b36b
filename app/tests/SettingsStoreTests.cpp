/*
 * Checks the settings store's side of support requests against a tracker scripted on the fixture's
 * server. The tests cover how raw numbers map to menu item types, the four menu rows and their
 * ids, and the calls openIssue makes. Those calls are: create the request, upload the attachments
 * as one multipart body, then attach the upload to the created request's id. The fixture supplies
 * app, server, temporary(), logs() and runTask, and serveTracker queues the tracker's answers in
 * the order the store asks for them.
 */
#include "SupportRequestFixture.hpp"
#include "platform/http/HttpError.hpp"

#include <nlohmann/json.hpp>

namespace supportrequests {
namespace {

namespace fs = std::filesystem;

// The expected values of one menu row, in std::string so they can be compared with the row's
// QString fields after toStdString. The link is nullopt for the rows that open no page.
struct Row {
    std::string title;
    std::string caption;
    std::string icon;
    MenuItemType type;
    std::optional<std::string> link;
};

// Checks both ends of the accepted raw range and one value past each end. Numbers above three and
// negative numbers both give nullopt rather than a type.
TEST(MenuItemTypeTest, RawNumbersAndNames) {
    EXPECT_EQ(MenuItemTypes::fromRaw(0), MenuItemType::help);
    EXPECT_EQ(MenuItemTypes::fromRaw(3), MenuItemType::onboarding);
    EXPECT_EQ(MenuItemTypes::fromRaw(4), std::nullopt);
    EXPECT_EQ(MenuItemTypes::fromRaw(-1), std::nullopt);
    EXPECT_EQ(MenuItemTypes::name(MenuItemType::terms), QStringLiteral("terms"));
}

class SettingsStoreTest : public SupportRequestFixture {
protected:
    SettingsStore& store() { return *app->settingsStore(); }

    // A minimal valid request with no attachments of its own. Its description equals the form's
    // default text, which the first sending test looks for in the posted body.
    static TVKAPI::OpenIssueRequest request() {
        return TVKAPI::OpenIssueRequest{
            "a", "Guide", "Describe your request", TVKAPI::JiraRequestType::reportBug, {}};
    }
};

// The store owns an issue helper that is a different object from the app's. The stores() bundle
// hands out the app's helper, together with this same store.
TEST_F(SettingsStoreTest, TheStoreHasAHelperOfItsOwnBesideTheAppsOne) {
    ASSERT_NE(app->issueHelper(), nullptr);
    ASSERT_NE(store().openIssueHelper(), nullptr);
    EXPECT_NE(app->issueHelper(), store().openIssueHelper());
    const auto stores = app->stores();
    EXPECT_EQ(stores.issueHelper, app->issueHelper());
    EXPECT_EQ(stores.settingsStore, &store());
}

TEST_F(SettingsStoreTest, TheFourRowsInOrder) {
    const std::vector<Row> expected{
        {"What's new", "Our latest news bulletin.", "newspaper", MenuItemType::onboarding, std::nullopt},
        {"Privacy policy", "Tap here to read our privacy policy.", "hand.raised", MenuItemType::privacy,
         "https://taloven.app/pp/privacy.html"},
        {"Terms of use", "Tap here to read our terms of use.", "checkmark.shield", MenuItemType::terms,
         "https://taloven.app/pp/terms.html"},
        {"Help",
         "Need help with something? Want to ask a question? Tap here and we'll reply to you as soon as "
         "possible!",
         "questionmark.circle", MenuItemType::help, std::nullopt},
    };
    const auto rows = store().getMenuItems();
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        EXPECT_EQ(rows[index].title.toStdString(), expected[index].title);
        EXPECT_EQ(rows[index].caption.toStdString(), expected[index].caption);
        EXPECT_EQ(rows[index].icon.toStdString(), expected[index].icon);
        EXPECT_EQ(rows[index].type, expected[index].type);
        // Turns the optional QString link into an optional std::string, so the nullopt case and
        // the value case both compare in one expression.
        EXPECT_EQ(rows[index].link ? std::optional(rows[index].link->toStdString()) : std::nullopt,
                  expected[index].link);
    }
}

// Each getMenuItems call builds new rows with new ids. Check 77 shows that row equality takes the
// id into account, because rows with equal titles still compare unequal.
TEST_F(SettingsStoreTest, EveryCallMakesRowsWithFreshIds) {
    const auto first = store().getMenuItems();
    const auto second = store().getMenuItems();
    for (std::size_t index = 0; index < first.size(); ++index) {
        EXPECT_EQ(first[index].title, second[index].title);
        EXPECT_NE(first[index].id, second[index].id);
        EXPECT_NE(first[index], second[index]);
    }
}

TEST_F(SettingsStoreTest, TheRequestCarriesExactlyTheTwoAttachmentsLogsFirst) {
    serveTracker();
    auto given = request();
    given.attachments.push_back({"Other.txt", temporary() / "Other.txt"});
    const auto response = runTask(store().openIssue(given));
    EXPECT_EQ(response, (TVKAPI::OpenIssueResponse{"10010", "HELP-12"}));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].target, "/desk/rest/servicedeskapi/request");
    EXPECT_EQ(nlohmann::json::parse(requests[0].body)["requestFieldValues"]["description"],
              "Describe your request");
    ASSERT_EQ(requests[1].parts.size(), 2u);
    EXPECT_EQ(requests[1].parts[0].fileName, "Logs.zip");
    EXPECT_EQ(requests[1].parts[1].fileName, "DeviceInfo.txt");
    // rfind with a start position of 0 can only match at the front, so this checks that the device
    // info begins with the version lines.
    EXPECT_EQ(requests[1].parts[1].content.rfind("AppVersionName: 2.0\nAppVersionNumber: 15\n", 0), 0u);
    EXPECT_EQ(requests[2].target, "/desk/rest/servicedeskapi/request/10010/attachment");
    EXPECT_TRUE(fs::exists(temporary() / "Logs.zip")) << "the store never removes the attachments";
}

// With the logs folder removed no archive is made, yet the three calls still happen, and the
// upload carries only the device info.
TEST_F(SettingsStoreTest, AnArchiveThatCouldNotBeMadeIsNotUploaded) {
    serveTracker();
    fs::remove_all(logs());
    runTask(store().openIssue(request()));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    ASSERT_EQ(requests[1].parts.size(), 1u);
    EXPECT_EQ(requests[1].parts[0].fileName, "DeviceInfo.txt");
}

// The 500 answer on the third call makes openIssue throw HttpError after all three requests were
// made. The store does not delete the device info file on failure.
TEST_F(SettingsStoreTest, AFailingAttachPassesTheTrackersErrorOn) {
    server.enqueue(ScriptedAnswer::json(201, created));
    server.enqueue(ScriptedAnswer::json(201, uploaded));
    server.enqueue(ScriptedAnswer::json(500, "{}"));
    EXPECT_THROW(runTask(store().openIssue(request())), platform::http::HttpError);
    EXPECT_EQ(server.requestCount(), 3u);
    EXPECT_TRUE(fs::exists(temporary() / "DeviceInfo.txt")) << "kept for the next request to replace";
}

} // namespace
} // namespace supportrequests
