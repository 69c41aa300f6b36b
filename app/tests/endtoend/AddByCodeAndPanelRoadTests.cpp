// Playlists added through the share-code form and the panel-login form: what each form sends
// reaches the world encoded as typed, the playlist processes to its channel count and its sections
// open, and no password reaches the log.
#include "EndToEndApp.hpp"
#include "LoopbackWorld.hpp"
#include "WindowDriver.hpp"

#include <QQuickItem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using endtoend::EndToEndApp;
using endtoend::LoopbackWorld;
using endtoend::WindowDriver;

// Three entries under two group titles, so a processed playlist shows 3 channels and the sections
// News and Cinema; both the share endpoint and the panel serve this same text.
constexpr const char* twoSections = "#EXTM3U\n"
                                    "#EXTINF:-1 tvg-id=\"news1\" group-title=\"News\",News One\n"
                                    "http://streams.test/live/1.ts\n"
                                    "#EXTINF:-1 tvg-id=\"news2\" group-title=\"News\",News Two\n"
                                    "http://streams.test/live/2.ts\n"
                                    "#EXTINF:-1 group-title=\"Cinema\",Copper Meridian\n"
                                    "http://streams.test/movie/copper-meridian.mp4\n";

class AddByCodeAndPanelRoad : public ::testing::Test {
protected:
    void SetUp() override {
        // Guide lookups made after processing get an empty list of channels.
        world.answerBackend("/api/programme/channels", "[]");
        // The backend hands the shared file over for its code and password only.
        world.serveBy("/api/m3u/share", [](std::string_view query) {
            // The query must match exactly: the code as typed and the password percent-encoded (&
            // as %26, space as %20, # as %23). Any other encoding or order gets a 404, and the
            // playlist would not process.
            if (query != "ticketId=7F3A-K9&uniqueId=p%26w%20%231") {
                return LoopbackWorld::Answer{404, R"({"error":"no such share"})"};
            }
            return LoopbackWorld::Answer{200, twoSections, "audio/x-mpegurl"};
        });
        // The panel path answers any query with the same playlist, so the query is checked later
        // from the recorded request instead.
        world.servePlaylist("/panel/get.php", twoSections);
        e2e = std::make_unique<EndToEndApp>(world);
        ASSERT_TRUE(e2e->started());
    }

    // Empty when the row or its status line is not found yet, so the waits keep polling instead of
    // failing on a null item.
    QString statusLineOf(const QString& playlist) const {
        auto* row = e2e->driver().find(QStringLiteral("playlistRow_") + playlist);
        auto* line = row ? WindowDriver::findIn(row, QStringLiteral("playlistStatusLine")) : nullptr;
        return line ? line->property("text").toString() : QString();
    }

    // The playlist processed to its three channels and its two sections open in the next column.
    void expectProcessedAndOpens(const QString& playlist) {
        auto& window = e2e->driver();
        // The status line is polled because processing runs after the form closes; on failure the
        // message shows the last text seen.
        ASSERT_TRUE(WindowDriver::waitUntil([&] {
            return statusLineOf(playlist) == QStringLiteral("3 channels");
        })) << statusLineOf(playlist).toStdString();
        ASSERT_TRUE(window.click(QStringLiteral("playlistRow_") + playlist));
        // Both sections must show, which means all three entries were grouped by their group
        // titles.
        EXPECT_NE(window.waitForTextIn(QStringLiteral("splitSections"), QStringLiteral("News")), nullptr);
        EXPECT_NE(window.waitForTextIn(QStringLiteral("splitSections"), QStringLiteral("Cinema")), nullptr);
    }

    // No log line holds the text (a password, typed or encoded).
    void expectNotLogged(const std::string& secret) {
        // logLines flushes the app's log first, so lines written just before this check are
        // included.
        for (const auto& line : e2e->logLines()) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }

    LoopbackWorld world;
    std::unique_ptr<EndToEndApp> e2e;
};

TEST_F(AddByCodeAndPanelRoad, ASharedPlaylistComesFromTheBackendByItsCodeAndPassword) {
    auto& window = e2e->driver();
    ASSERT_TRUE(window.click(QStringLiteral("addPlaylistMenuButton")));
    ASSERT_TRUE(window.click(QStringLiteral("addFromCode")));
    ASSERT_TRUE(window.type(QStringLiteral("nameField"), QStringLiteral("Shared")));
    ASSERT_TRUE(window.type(QStringLiteral("codeField"), QStringLiteral("7F3A-K9")));
    ASSERT_TRUE(window.type(QStringLiteral("passwordField"), QStringLiteral("p&w #1")));
    window.savePicture(QStringLiteral("road-add-by-code-form"), e2e->root());
    ASSERT_TRUE(window.click(QStringLiteral("formDone")));

    expectProcessedAndOpens(QStringLiteral("Shared"));
    const auto requests = world.requestsTo("/api/m3u/share");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].query, "ticketId=7F3A-K9&uniqueId=p%26w%20%231");
    // The share request carries the backend credential, the same value EndToEndApp sets as
    // TALOVEN_API_CREDENTIAL.
    EXPECT_EQ(requests[0].header("Authorization"), std::optional<std::string>("Basic YXBpOnRlc3Q="));

    // The code is stored as typed in the playlist's TicketId column.
    const auto tickets = e2e->read([](platform::sql::Database& database) {
        return database.fetchAll<std::string>("SELECT TicketId FROM DbPlaylist WHERE Name = 'Shared'");
    });
    EXPECT_EQ(tickets, std::vector<std::string>{"7F3A-K9"});
    // Both the typed and the encoded forms are checked, since the password travels encoded in the
    // query.
    expectNotLogged("p&w #1");
    expectNotLogged("p%26w%20%231");
    window.savePicture(QStringLiteral("road-add-by-code-opened"), e2e->root());
}

TEST_F(AddByCodeAndPanelRoad, APanelLoginReachesThePanelAsTheAddressTheFormBuilds) {
    auto& window = e2e->driver();
    ASSERT_TRUE(window.click(QStringLiteral("addPlaylistMenuButton")));
    ASSERT_TRUE(window.click(QStringLiteral("addViaXtreamCodes")));
    ASSERT_TRUE(window.type(QStringLiteral("nameField"), QStringLiteral("Panel")));
    // The base address points at the world's /panel/ path; the form adds get.php and the query to
    // it.
    ASSERT_TRUE(window.type(QStringLiteral("baseURLField"), QString::fromStdString(world.url("/panel/"))));
    ASSERT_TRUE(window.type(QStringLiteral("usernameField"), QStringLiteral("ann lee")));
    ASSERT_TRUE(window.type(QStringLiteral("passwordField"), QStringLiteral("a#b&c+d%e")));
    window.savePicture(QStringLiteral("road-add-by-panel-form"), e2e->root());
    ASSERT_TRUE(window.click(QStringLiteral("formDone")));

    expectProcessedAndOpens(QStringLiteral("Panel"));
    const auto requests = world.requestsTo("/panel/get.php");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    // Each field is percent-encoded: space as %20, # as %23, & as %26, + as %2B and % as %25. The
    // + is encoded too, since a bare + in a query can be read as a space.
    EXPECT_EQ(requests[0].query, "username=ann%20lee&password=a%23b%26c%2Bd%25e&type=m3u_plus&output=ts");
    EXPECT_FALSE(requests[0].header("Authorization")) << "the backend's credential stays with the backend";

    const auto addresses = e2e->read([](platform::sql::Database& database) {
        return database.fetchAll<std::string>("SELECT M3UUrl FROM DbPlaylist WHERE Name = 'Panel'");
    });
    // The stored address is the whole built address, with the query and the encoded password
    // included.
    EXPECT_EQ(addresses,
              std::vector<std::string>{world.url(
                  "/panel/get.php?username=ann%20lee&password=a%23b%26c%2Bd%25e&type=m3u_plus&output=ts")});
    expectNotLogged("a#b&c+d%e");
    expectNotLogged("a%23b%26c%2Bd%25e");
}

} // namespace
