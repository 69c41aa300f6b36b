#include "PlayerTestChannels.hpp"
#include "app/RendererDiscoverer.hpp"
#include "app/Views/Player/PlayerPresenter.hpp"
#include "app/Views/Player/PlayerViewModel.hpp"
#include "platform/media/ScriptedStreamPlayer.hpp"
#include "platform/media/VlcInstance.hpp"
#include "support/QmlScene.hpp"
#include "support/TestApplication.hpp"

#include <QQmlEngine>
#include <QTest>
#include <gtest/gtest.h>

using platform::media::RendererItem;
using platform::media::ScriptedStreamPlayer;
using platform::media::VlcInstance;
using testsupport::QmlScene;

namespace {

// The presented player's casting menu and banner, with renderers handed to its discoverer (this
// machine has none on its network) and the scripted player behind its proxy.
class RendererMenuQmlTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::application();
        vlc = VlcInstance::shared({QStringLiteral("--aout=dummy")});
        scene = std::make_unique<QmlScene>(AppStores{}, QSize(640, 360));
        ASSERT_TRUE(scene->load(QStringLiteral("import QtQuick\nimport Taloven\nItem { PlayerCover {} }")));
        auto* presenter = scene->engine().singletonInstance<PlayerPresenter*>(
            qmlTypeId("Taloven", 1, 0, "PlayerPresenter"));
        ASSERT_NE(presenter, nullptr);
        presenter->present(playertest::film());
        ASSERT_TRUE(
            QmlScene::processUntil([&] { return scene->find(QStringLiteral("playerView")) != nullptr; }));
        auto* view = scene->find(QStringLiteral("playerView"));
        discoverer = view->findChild<RendererDiscoverer*>();
        model = view->findChild<PlayerViewModel*>();
        ASSERT_NE(discoverer, nullptr);
        ASSERT_NE(model, nullptr);
        scripted.attach(model->proxy());
    }
    void TearDown() override {
        scene.reset();
        vlc->waitForQueuedJobs();
    }

    bool shows(const char* name) const {
        auto* item = scene->find(QString::fromLatin1(name));
        return item && item->isVisible();
    }
    QString iconColour() const {
        return scene->find(QStringLiteral("renderersIcon"))
            ->property("source")
            .toUrl()
            .toString()
            .section(u'=', 1);
    }
    void pick(const char* name) {
        QTest::mouseClick(&scene->window(), Qt::LeftButton, {},
                          scene->find(QStringLiteral("renderersButton"))->mapToScene({17, 17}).toPoint());
        ASSERT_TRUE(QmlScene::processUntil([&] { return shows(name); }));
        QMetaObject::invokeMethod(scene->find(QString::fromLatin1(name)), "triggered");
    }

    std::shared_ptr<VlcInstance> vlc;
    std::unique_ptr<QmlScene> scene;
    RendererDiscoverer* discoverer = nullptr;
    PlayerViewModel* model = nullptr;
    ScriptedStreamPlayer scripted;
};

TEST_F(RendererMenuQmlTest, theMenuShowsWithRenderersAndCastsAndStops) {
    EXPECT_FALSE(shows("renderersMenu"));
    discoverer->rendererDiscovererItemAdded(RendererItem::scripted(QStringLiteral("<b>Living room</b>"), 3));
    ASSERT_TRUE(QmlScene::processUntil([&] { return shows("renderersMenu"); }));
    EXPECT_EQ(iconColour(), QStringLiteral("#ffffff"));
    EXPECT_FALSE(shows("castingBanner"));

    pick("rendererItem0");
    EXPECT_EQ(scripted.calls(), QStringList{QStringLiteral("renderer")});
    ASSERT_TRUE(QmlScene::processUntil([&] { return shows("castingBanner"); }));
    EXPECT_EQ(scene->find(QStringLiteral("castingBanner"))->property("text").toString(),
              QStringLiteral("The player is currently casting to <b>Living room</b>"));
    EXPECT_EQ(scene->find(QStringLiteral("castingBanner"))->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(iconColour(), QStringLiteral("#2196f3"));

    pick("rendererItem0");
    EXPECT_EQ(scripted.calls().last(), QStringLiteral("renderer none"));
    EXPECT_FALSE(shows("castingBanner"));
    EXPECT_EQ(iconColour(), QStringLiteral("#ffffff"));
}

} // namespace
