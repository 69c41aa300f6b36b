/*
 * Drives the presented player's QML screen to test its renderer menu, its casting banner and the
 * colours of its overlay menus. SetUp presents a film and finds the screen's discoverer and view
 * model. It then swaps libVLC's player for a scripted one attached to the model's proxy, so the
 * tests alone decide what the screen sees. Renderers are injected directly through the
 * discoverer's item-added slot. Clicks go through the window, and the tests wait on item
 * visibility or popup properties.
 */
#include "PlayerTestChannels.hpp"
#include "app/RendererDiscoverer.hpp"
#include "app/Views/Player/PlayerPresenter.hpp"
#include "app/Views/Player/PlayerViewModel.hpp"
#include "platform/media/ScriptedStreamPlayer.hpp"
#include "platform/media/StreamPlayerView.hpp"
#include "platform/media/VlcInstance.hpp"
#include "platform/media/VlcStreamPlayer.hpp"
#include "support/QmlScene.hpp"
#include "support/TestApplication.hpp"

#include <QColor>
#include <QQmlEngine>
#include <QTest>
#include <gtest/gtest.h>

using platform::media::PlaybackSnapshot;
using platform::media::RendererItem;
using platform::media::ScriptedStreamPlayer;
using platform::media::StreamPlayerState;
using platform::media::StreamTrack;
using platform::media::VlcInstance;
using testsupport::QmlScene;

namespace {

// The presented player's menus and casting banner, with renderers handed to its discoverer (this
// machine has none on its network) and the scripted player behind its proxy.
class RendererMenuQmlTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::application();
        // A dummy audio output keeps the libVLC instance from opening a real sound device.
        vlc = VlcInstance::shared({QStringLiteral("--aout=dummy")});
        scene = std::make_unique<QmlScene>(AppStores{}, QSize(640, 360));
        // Loads a bare scene holding only the player cover, with empty stores.
        ASSERT_TRUE(scene->load(QStringLiteral("import QtQuick\nimport Taloven\nItem { PlayerCover {} }")));
        auto* presenter = scene->engine().singletonInstance<PlayerPresenter*>(
            qmlTypeId("Taloven", 1, 0, "PlayerPresenter"));
        ASSERT_NE(presenter, nullptr);
        presenter->present(playertest::film());
        // The player view is created only after presenting, so the test waits for it to appear
        // before looking up its children.
        ASSERT_TRUE(
            QmlScene::processUntil([&] { return scene->find(QStringLiteral("playerView")) != nullptr; }));
        auto* view = scene->find(QStringLiteral("playerView"));
        discoverer = view->findChild<RendererDiscoverer*>();
        model = view->findChild<PlayerViewModel*>();
        ASSERT_NE(discoverer, nullptr);
        ASSERT_NE(model, nullptr);
        // The scripted player alone reports to the screen: libVLC's, failing on the film's address,
        // would report an empty snapshot at a time of its own.
        auto* video = view->findChild<platform::media::StreamPlayerView*>();
        ASSERT_TRUE(video && video->player());
        // Detaching the libVLC player first leaves the proxy fed by one player only. That player
        // is the scripted one attached next.
        video->player()->attach(nullptr);
        scripted.attach(model->proxy());
    }
    void TearDown() override {
        // The scene, with the player inside it, is destroyed first. Only then does the test wait
        // for jobs still queued on the shared libVLC instance.
        scene.reset();
        vlc->waitForQueuedJobs();
    }

    // An item that does not exist yet counts as hidden, so this can be polled before the item is
    // created.
    bool shows(const char* name) const {
        auto* item = scene->find(QString::fromLatin1(name));
        return item && item->isVisible();
    }
    // Returns the text after the first '=' of the renderer icon's source address, which is the
    // tint. For example, a source ending in "color=#ffffff" gives "#ffffff".
    QString iconColour() const {
        return scene->find(QStringLiteral("renderersIcon"))
            ->property("source")
            .toUrl()
            .toString()
            .section(u'=', 1);
    }
    // Opens the renderer menu by clicking at (17, 17) inside its button and waits for the named
    // entry to show. It then fires the entry's triggered signal directly instead of clicking it.
    void pick(const char* name) {
        QTest::mouseClick(&scene->window(), Qt::LeftButton, {},
                          scene->find(QStringLiteral("renderersButton"))->mapToScene({17, 17}).toPoint());
        ASSERT_TRUE(QmlScene::processUntil([&] { return shows(name); }));
        QMetaObject::invokeMethod(scene->find(QString::fromLatin1(name)), "triggered");
    }

    // Kept alive by the fixture so the instance outlives the scene built on it.
    std::shared_ptr<VlcInstance> vlc;
    std::unique_ptr<QmlScene> scene;
    RendererDiscoverer* discoverer = nullptr;
    PlayerViewModel* model = nullptr;
    ScriptedStreamPlayer scripted;
};

TEST_F(RendererMenuQmlTest, theMenuShowsWithRenderersAndCastsAndStops) {
    // Without renderers the menu stays hidden.
    EXPECT_FALSE(shows("renderersMenu"));
    // The markup in the name checks that the banner shows the name as plain text rather than
    // rendering it.
    discoverer->rendererDiscovererItemAdded(RendererItem::scripted(QStringLiteral("<b>Living room</b>"), 3));
    ASSERT_TRUE(QmlScene::processUntil([&] { return shows("renderersMenu"); }));
    EXPECT_EQ(iconColour(), QStringLiteral("#ffffff"));
    EXPECT_FALSE(shows("castingBanner"));

    pick("rendererItem0");
    // Picking the entry casts, which the scripted player records as a "renderer" call.
    EXPECT_EQ(scripted.calls(), QStringList{QStringLiteral("renderer")});
    ASSERT_TRUE(QmlScene::processUntil([&] { return shows("castingBanner"); }));
    EXPECT_EQ(scene->find(QStringLiteral("castingBanner"))->property("text").toString(),
              QStringLiteral("The player is currently casting to <b>Living room</b>"));
    // Qt::PlainText is why the "<b>" tags appear literally in the compared text.
    EXPECT_EQ(scene->find(QStringLiteral("castingBanner"))->property("textFormat").toInt(), Qt::PlainText);
    // While casting, the icon's tint differs from the idle one.
    EXPECT_EQ(iconColour(), QStringLiteral("#2196f3"));

    // Picking the same entry again stops casting, recorded as "renderer none", and the banner and
    // idle tint return.
    pick("rendererItem0");
    EXPECT_EQ(scripted.calls().last(), QStringLiteral("renderer none"));
    EXPECT_FALSE(shows("castingBanner"));
    EXPECT_EQ(iconColour(), QStringLiteral("#ffffff"));
}

// The window's scheme is light (the test's environment says so); the player is dark, and so is
// each of its menus once open: a dark popup with light text.
TEST_F(RendererMenuQmlTest, everyMenuOfTheOverlayOpensDarkOverTheDarkPlayer) {
    // A renderer plus audio and subtitle tracks in a buffering state give the overlay all three
    // menus to test.
    discoverer->rendererDiscovererItemAdded(RendererItem::scripted(QStringLiteral("Living room"), 3));
    PlaybackSnapshot snapshot;
    snapshot.subtitleTracks = {StreamTrack{-1, "Disable"}, StreamTrack{2, "English"}};
    snapshot.audioTracks = {StreamTrack{1, "Track 1"}};
    scripted.setSnapshot(snapshot);
    scripted.changeState(StreamPlayerState::buffering);

    struct Menu {
        const char* view;
        const char* button;
        const char* list;
    };
    // The audio and subtitle menus share the button and list names, so each is looked up under its
    // own view rather than the whole scene.
    for (const auto& menu : {Menu{"renderersMenu", "renderersButton", "renderersMenuList"},
                             Menu{"audioTracksMenu", "trackMenuButton", "trackMenu"},
                             Menu{"subtitlesMenu", "trackMenuButton", "trackMenu"}}) {
        SCOPED_TRACE(menu.view);
        ASSERT_TRUE(QmlScene::processUntil([&] { return shows(menu.view); }));
        auto* view = scene->find(QString::fromLatin1(menu.view));
        auto* button = view->findChild<QQuickItem*>(QString::fromLatin1(menu.button));
        auto* list = view->findChild<QObject*>(QString::fromLatin1(menu.list));
        ASSERT_TRUE(button && list);
        // The information row lays its new menus out in the next frame.
        ASSERT_TRUE(scene->renderFrame());
        // The click lands in the middle of the menu's button.
        QTest::mouseClick(&scene->window(), Qt::LeftButton, {},
                          button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        ASSERT_TRUE(QmlScene::processUntil([&] { return list->property("opened").toBool(); }));

        const auto background =
            list->property("background").value<QQuickItem*>()->property("color").value<QColor>();
        // A lightness below one half counts as dark. The colour's name is printed on failure.
        EXPECT_LT(background.lightnessF(), 0.5) << background.name().toStdString();
        QQuickItem* first = nullptr;
        // Takes the popup's first entry, whose text colour must count as light.
        QMetaObject::invokeMethod(list, "itemAt", Q_RETURN_ARG(QQuickItem*, first), Q_ARG(int, 0));
        ASSERT_NE(first, nullptr);
        const auto text =
            first->property("contentItem").value<QQuickItem*>()->property("color").value<QColor>();
        EXPECT_GT(text.lightnessF(), 0.5) << text.name().toStdString();

        // Escape closes the popup. The test waits until it is hidden before opening the next menu.
        QTest::keyClick(&scene->window(), Qt::Key_Escape);
        ASSERT_TRUE(QmlScene::processUntil([&] { return !list->property("visible").toBool(); }));
    }
}

} // namespace
