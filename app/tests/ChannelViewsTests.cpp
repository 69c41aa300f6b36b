// The channel picture views offscreen: the live channel row, the poster card and the film and series
// tiles, loaded from QML with real stores, a loopback backend and picture server.
#include "StoresFixture.hpp"
#include "app/Async/AsyncBackend.hpp"
#include "app/Stores/ChannelsStore.hpp"
#include "app/Stores/ProgrammesStore.hpp"
#include "database/ProgrammeDao.hpp"
#include "platform/http/tests/support/LoopbackServer.hpp"
#include "platform/images/ImagePipeline.hpp"
#include "support/QmlScene.hpp"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QtQml/qqmlextensionplugin.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

// Imports the statically linked QML plugin so the scenes' import Taloven resolves.
Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace {

using namespace std::chrono_literals;
using platform::http::testing::LoopbackServer;
using platform::http::testing::ScriptedAnswer;
using testsupport::QmlScene;

// A 10 × 10 PNG of one colour, encoded in memory; the row test tells logos apart by the colour at
// pixel (5, 5).
std::string png(Qt::GlobalColor colour = Qt::green) {
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A view made with a channel once the channel is set: `VIEW` is the view's QML, which reads `shown`.
QString hosting(const QString& view, const QString& theme = QStringLiteral("Material.Light")) {
    // %1 is the view and %2 the Material theme. The Loader starts inactive so the view is created
    // only after show has set shown, never with an undefined channel.
    return QStringLiteral(R"qml(
import QtQuick
import QtQuick.Controls.Material
import Taloven
Item {
    property var shown
    Material.theme: %2
    Loader {
        objectName: "host"
        active: false
        sourceComponent: Component { %1 }
    }
}
)qml")
        .arg(view, theme);
}

class ChannelViewsTest : public storestests::StoresFixture {
protected:
    // Every request not queued or routed by a test gets a green PNG, and QML network loads go
    // through the image pipeline. The programme written here, on tabloid.tv from 10 minutes ago to
    // 50 minutes ahead, is current; its title holds markup the views must show as plain text.
    ChannelViewsTest() {
        server.setFallback(ScriptedAnswer::bytes(200, png(), "image/png"));
        scene.engine().setNetworkAccessManagerFactory(&pipeline);
        scene.environment().setBackend(&backend);
        appDatabase->write([&](platform::sql::Database& c) {
            const auto now = TVKDB::ProgrammeDao::currentDate();
            TVKDB::ProgrammeDao::insertBatch(
                {TVKDB::ProgrammeDao(TVKDB::Uuid::random(), "tabloid.tv", "<i>Gossip</i>", now - 10min,
                                     now + 50min, false, "", std::nullopt, std::nullopt)},
                c);
        });
    }

    // Returns nullptr when the QML fails to load, so ASSERT_TRUE on the result stops the test;
    // otherwise the channel is set before the Loader becomes active.
    QQuickItem* show(const QString& view, const Channel& channel, const QString& theme = "Material.Light") {
        if (!scene.load(hosting(view, theme))) {
            return nullptr;
        }
        scene.root()->setProperty("shown", QVariant::fromValue(channel));
        auto* host = scene.find("host");
        host->setProperty("active", true);
        return host;
    }
    // An absolute address on the loopback server for the given path.
    QUrl picture(const char* path) const { return QUrl(QString::fromStdString(server.url(path))); }
    // An item that does not exist counts as not visible.
    bool visible(const char* name) const {
        auto* item = scene.find(name);
        return item && item->isVisible();
    }

    // Members are built in declaration order. The server comes before the settings and services
    // that read its base URL, caches comes before the store and pipeline that use its path, and
    // the scene comes last, over the stores.
    LoopbackServer server;
    QTemporaryDir caches;
    ChannelImageStore imageStore{caches.path().toStdString()};
    platform::images::ImagePipeline pipeline{caches.path()};
    AsyncBackend backend{2};
    // Only the base address and the service environment are answered; the base points at the
    // loopback server so service requests such as poster lookups reach it.
    DefaultServices::Lookup settings = [this](std::string_view key) -> std::optional<std::string> {
        if (key == "TALOVEN_BASE_URL") {
            return server.baseUrl();
        }
        if (key == "TALOVEN_SERVICE_ENV") {
            return "local";
        }
        return std::nullopt;
    };
    DefaultServices services{settings};
    ChannelsStore channelsStore{*database, services.channelService()};
    ProgrammesStore programmesStore{*database};
    QmlScene scene{AppStores{.channelsStore = &channelsStore,
                             .programmesStore = &programmesStore,
                             .channelImageStore = &imageStore},
                   {400, 600},
                   settings};
};

TEST_F(ChannelViewsTest, ALockedRowShowsItsNameProgrammeLockAndTheRefusedLogosPlaceholder) {
    // The first queued answer is a 404, so the logo load fails and the placeholder shows in its
    // place.
    auto channel = model(tabloid, true);
    channel.logoURL = picture("/logos/tabloid.png");
    server.enqueue(ScriptedAnswer::bytes(404, "no", "text/plain"));
    ASSERT_TRUE(
        show("LiveChannelListItemView { width: 300; channel: shown; withProgrammes: true }", channel));
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("liveChannelPlaceholder"); }));
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("liveChannelCurrentProgramme"); }));
    auto* name = scene.find("liveChannelName");
    EXPECT_EQ(name->property("text").toString(), "Tabloid TV");
    EXPECT_EQ(name->property("textFormat").toInt(), int(Qt::PlainText));
    auto* current = scene.find("liveChannelCurrentProgramme");
    // The programme title's markup is shown literally after the start time.
    EXPECT_TRUE(current->property("text").toString().endsWith(" <i>Gossip</i>"));
    EXPECT_EQ(current->property("maximumLineCount").toInt(), 1);
    EXPECT_EQ(current->property("textFormat").toInt(), int(Qt::PlainText));
    EXPECT_FALSE(visible("liveChannelNextProgramme"));
    EXPECT_TRUE(visible("liveChannelLock"));
    EXPECT_FALSE(visible("liveChannelSpinner"));
    // The lock sits at the trailing edge, the logo frame is 50 × 50 and the symbol 40 × 40 in it.
    auto* lock = scene.find("liveChannelLock");
    auto* host = scene.find("host");
    // The lock's right edge must meet the host's right edge within 1 pixel.
    EXPECT_NEAR(lock->mapToItem(host, QPointF(lock->width(), 0)).x(), host->width(), 1);
    auto* logo = scene.find("liveChannelLogo");
    EXPECT_EQ(logo->size(), QSizeF(50, 50));
    auto* placeholder = scene.find("liveChannelPlaceholder");
    EXPECT_EQ(placeholder->size(), QSizeF(50, 50));
}

TEST_F(ChannelViewsTest, ARowWithoutProgrammesShowsItsLogoAndNameOnly) {
    auto channel = model(abcAlpha);
    channel.logoURL = picture("/logos/abc.png");
    ASSERT_TRUE(
        show("LiveChannelListItemView { width: 300; channel: shown; withProgrammes: false }", channel));
    // hasImage turns true once the fallback green PNG has loaded.
    ASSERT_TRUE(QmlScene::processUntil([&] {
        auto* logo = scene.find("liveChannelLogo");
        return logo && logo->property("hasImage").toBool();
    }));
    EXPECT_FALSE(visible("liveChannelPlaceholder"));
    EXPECT_FALSE(visible("liveChannelLock"));
    EXPECT_FALSE(visible("liveChannelCurrentProgramme"));
    EXPECT_FALSE(visible("liveChannelNextProgramme"));
    // Exactly one request, the logo; no other picture or service call is made for this row.
    EXPECT_EQ(server.requestCount(), 1u);
}

// A row that stays on screen and is given another channel (a reused delegate) shows that channel's
// logo and programme, and the first one's again when given it back.
TEST_F(ChannelViewsTest, ARowGivenAnotherChannelShowsThatChannelsLogoAndLine) {
    for (const auto& [path, colour] :
         {std::pair{"/logos/abc.png", Qt::red}, std::pair{"/logos/tabloid.png", Qt::blue}}) {
        // Each path always answers with its own colour, red for abc and blue for tabloid, so pixel
        // (5, 5) shows which logo is on screen.
        server.route(path, [picture = png(colour)](const httplib::Request&, httplib::Response& res) {
            res.set_content(picture, "image/png");
        });
    }
    auto abc = model(abcAlpha);
    abc.logoURL = picture("/logos/abc.png");
    auto gossip = model(tabloid, true);
    gossip.logoURL = picture("/logos/tabloid.png");
    // The title in the current programme's line, after its start time.
    const auto programme = [&] {
        const auto line = scene.find("liveChannelCurrentProgramme")->property("text").toString();
        // section(' ', 1) drops the text before the first space: a start time followed by "
        // <i>Gossip</i>" gives "<i>Gossip</i>", and empty text gives empty text.
        return line.section(' ', 1);
    };
    // Waits until name, logo colour, programme line and lock all match the given channel, so a row
    // still showing part of the previous channel fails.
    const auto shows = [&](const Channel& channel, QColor colour, const QString& line) {
        return QmlScene::processUntil([&] {
            const auto image = scene.find("liveChannelLogo")->property("image").value<QImage>();
            return scene.find("liveChannelName")->property("text").toString() == channel.name &&
                   !image.isNull() && image.pixelColor(5, 5) == colour && programme() == line &&
                   visible("liveChannelLock") == channel.isLocked;
        });
    };
    ASSERT_TRUE(show("LiveChannelListItemView { width: 300; channel: shown; withProgrammes: true }", abc));
    EXPECT_TRUE(shows(abc, Qt::red, ""));
    // Setting shown again reuses the same view, as a list delegate would be reused.
    scene.root()->setProperty("shown", QVariant::fromValue(gossip));
    EXPECT_TRUE(shows(gossip, Qt::blue, "<i>Gossip</i>"));
    scene.root()->setProperty("shown", QVariant::fromValue(abc));
    EXPECT_TRUE(shows(abc, Qt::red, ""));
    // Back on abc, tabloid's programme line must be hidden, not just emptied.
    EXPECT_FALSE(visible("liveChannelCurrentProgramme")) << "no line of the channel before";
}

TEST_F(ChannelViewsTest, ASpinnerShowsWhileTheLogoLoads) {
    auto channel = model(abcAlpha);
    channel.logoURL = picture("/logos/slow.png");
    // holdThen keeps the logo answer back until release, so the spinner can be seen while the logo
    // loads.
    server.enqueue(ScriptedAnswer::holdThen(ScriptedAnswer::bytes(200, png(), "image/png")));
    ASSERT_TRUE(
        show("LiveChannelListItemView { width: 300; channel: shown; withProgrammes: true }", channel));
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("liveChannelSpinner"); }));
    server.release();
    ASSERT_TRUE(QmlScene::processUntil([&] { return !visible("liveChannelSpinner"); }));
    EXPECT_TRUE(scene.find("liveChannelLogo")->property("hasImage").toBool());
}

TEST_F(ChannelViewsTest, ThePlaceholderCardFollowsTheColourScheme) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // A long title at a fixed width; the theme is set per pass.
        ASSERT_TRUE(show(
            R"(PosterView { width: 150; imageName: "film"; title: "One Two Three Four Five Six Seven Eight Nine Ten Eleven Twelve Thirteen Fourteen" })",
            model(meridian), dark ? "Material.Dark" : "Material.Light"));
        ASSERT_TRUE(QmlScene::processUntil([&] { return scene.find("posterCard") != nullptr; }));
        // The placeholder card's colour follows the theme: #555555 dark and #aaaaaa light, with a
        // white or black symbol.
        EXPECT_EQ(scene.find("posterCard")->property("color").value<QColor>(),
                  QColor(dark ? "#555555" : "#aaaaaa"));
        EXPECT_EQ(scene.find("posterSymbol")->property("color").value<QColor>(),
                  QColor(dark ? "white" : "black"));
        auto* title = scene.find("posterTitle");
        EXPECT_EQ(title->property("maximumLineCount").toInt(), 3);
        EXPECT_EQ(title->property("lineCount").toInt(), 3) << "cut after the third line";
        EXPECT_EQ(title->property("textFormat").toInt(), int(Qt::PlainText));
        auto* card = scene.find("host")->property("item").value<QQuickItem*>();
        // At width 150 the card's implicit height is 225, 1.5 times its width.
        ASSERT_TRUE(QmlScene::processUntil([&] { return card->implicitHeight() == 225; })) << "poster-shaped";
    }
}

TEST_F(ChannelViewsTest, ALockedFilmWithoutAPosterShowsTheCardAndTheLock) {
    // The poster lookup answers with a posterUrl that is not an address, so the film falls back to
    // the card.
    server.enqueue(ScriptedAnswer::json(200, nlohmann::json{{"posterUrl", "not an address"}}.dump()));
    ASSERT_TRUE(show("VodChannelPosterView { width: 150; channel: shown }", model(meridian, true)));
    // Only the poster lookup is made; with no poster address, no image request follows.
    ASSERT_TRUE(QmlScene::processUntil([&] { return server.requestCount() == 1; }));
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("posterCard"); }));
    EXPECT_EQ(scene.find("posterSymbol")->property("name").toString(), "film");
    EXPECT_EQ(scene.find("posterTitle")->property("text").toString(), "Copper Meridian");
    EXPECT_TRUE(visible("posterLock"));
    auto* lock = scene.find("posterLock");
    auto* tile = scene.find("host")->property("item").value<QQuickItem*>();
    const auto corner = lock->mapToItem(tile, QPointF(lock->width(), lock->height()));
    // The lock's bottom-right corner sits 8 pixels in from the tile's bottom-right corner, within
    // 1 pixel.
    EXPECT_NEAR(corner.x(), tile->width() - 8, 1);
    EXPECT_NEAR(corner.y(), tile->height() - 8, 1);
}

TEST_F(ChannelViewsTest, ASeriesTileShowsItsPosterAndNoLockWhenUnlocked) {
    // The lookup answers with a poster on the loopback server, so a second request fetches the
    // picture.
    server.enqueue(ScriptedAnswer::json(
        200, nlohmann::json{{"posterUrl", server.url("/posters/hollow-tide.png")}}.dump()));
    ASSERT_TRUE(show("TvSeriePosterView { width: 150; channel: shown }", model(hollowTide[0])));
    ASSERT_TRUE(QmlScene::processUntil([&] { return server.requestCount() == 2; }));
    ASSERT_TRUE(QmlScene::processUntil([&] { return !visible("posterCard"); }));
    EXPECT_FALSE(visible("posterLock"));
    // The first request is the series poster lookup.
    EXPECT_EQ(server.requests()[0].path, "/api/tvshow/poster");
}

TEST_F(ChannelViewsTest, ASeriesWithoutAPosterShowsTheFilmStackCard) {
    // An empty posterUrl counts as no poster.
    server.enqueue(ScriptedAnswer::json(200, nlohmann::json{{"posterUrl", ""}}.dump()));
    ASSERT_TRUE(show("TvSeriePosterView { width: 150; channel: shown }", model(lost[0])));
    ASSERT_TRUE(QmlScene::processUntil([&] { return server.requestCount() == 1; }));
    ASSERT_TRUE(QmlScene::processUntil([&] { return visible("posterCard"); }));
    // Series fall back to the film.stack symbol, where films use film.
    EXPECT_EQ(scene.find("posterSymbol")->property("name").toString(), "film.stack");
    EXPECT_EQ(scene.find("posterTitle")->property("text").toString(), "Lost");
}

TEST_F(ChannelViewsTest, ThePlainProgressStyleFillsItsFractionOfTheWidth) {
    // Each fraction as QML text, undefined included, with the expected fill width on a 200-wide
    // track.
    const struct {
        const char* fraction;
        double fill;
    } cases[] = {{"undefined", 0}, {"0", 0}, {"0.5", 100}, {"1", 200}};
    for (const auto& c : cases) {
        ASSERT_TRUE(
            scene.load(QString("import QtQuick\nimport Taloven\nItem { PlainProgressViewStyle { width: 200; "
                               "height: 100; fraction: %1 } }")
                           .arg(c.fraction)));
        auto* fill = scene.find("plainProgressFill");
        auto* track = scene.find("plainProgressTrack");
        ASSERT_NE(fill, nullptr);
        // Fill width is fraction × 200: 0.5 gives 100, and undefined fills nothing, like 0.
        EXPECT_EQ(fill->width(), c.fill) << c.fraction;
        // Fill and track are both 60 high inside the 100-high style.
        EXPECT_EQ(fill->height(), 60);
        EXPECT_EQ(track->width(), 200);
        EXPECT_EQ(track->height(), 60);
    }
}

} // namespace
