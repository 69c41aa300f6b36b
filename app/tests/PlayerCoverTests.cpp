#include "PlayerTestChannels.hpp"
#include "app/Views/Player/PlayerControlViewModel.hpp"
#include "app/Views/Player/PlayerPresenter.hpp"
#include "app/Views/Player/PlayerViewModel.hpp"
#include "platform/media/StreamPlayerView.hpp"
#include "platform/media/VlcInstance.hpp"
#include "support/QmlScene.hpp"
#include "support/TestApplication.hpp"

#include <QQmlEngine>
#include <QTest>
#include <gtest/gtest.h>

using platform::media::StreamPlayerState;
using platform::media::StreamPlayerView;
using platform::media::VlcInstance;
using testsupport::QmlScene;

namespace {

// The player presented as a screen presents it: a channel handed to PlayerPresenter plays full
// screen in the cover, with real libVLC on the committed fixture.
class PlayerCoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::application();
        vlc = VlcInstance::shared({QStringLiteral("--aout=dummy")});
        scene = std::make_unique<QmlScene>(AppStores{}, QSize(640, 360));
        ASSERT_TRUE(scene->load(QStringLiteral("import QtQuick\nimport Taloven\nItem { PlayerCover {} }")));
        presenter = scene->engine().singletonInstance<PlayerPresenter*>(
            qmlTypeId("Taloven", 1, 0, "PlayerPresenter"));
        ASSERT_NE(presenter, nullptr);
    }
    void TearDown() override {
        scene.reset();
        vlc->waitForQueuedJobs();
    }

    // The cover's player, in the window's overlay.
    QQuickItem* playerView() const {
        return findItem(scene->window().contentItem(), QStringLiteral("playerView"));
    }
    PlayerViewModel* playerModel() const {
        auto* view = playerView();
        return view ? view->findChild<PlayerViewModel*>() : nullptr;
    }
    PlayerControlViewModel* overlayModel() const {
        auto* view = playerView();
        return view ? view->findChild<PlayerControlViewModel*>() : nullptr;
    }
    StreamPlayerView* video() const {
        auto* view = playerView();
        return view ? view->findChild<StreamPlayerView*>() : nullptr;
    }
    static QQuickItem* findItem(QQuickItem* item, const QString& name) {
        if (item->objectName() == name)
            return item;
        for (auto* child : item->childItems())
            if (auto* found = findItem(child, name))
                return found;
        return nullptr;
    }

    std::shared_ptr<VlcInstance> vlc;
    std::unique_ptr<QmlScene> scene;
    PlayerPresenter* presenter = nullptr;
};

Channel fixtureFilm() {
    auto channel = playertest::film(QStringLiteral("Test pattern"));
    channel.url = QUrl::fromLocalFile(QStringLiteral(TALOVEN_MEDIA_FIXTURE)).toString();
    return channel;
}

TEST_F(PlayerCoverTest, aPresentedChannelPlaysWithPictureAndTheModalCloserClosesIt) {
    presenter->present(fixtureFilm());
    ASSERT_TRUE(QmlScene::processUntil([&] { return video() && video()->presentedFrames() >= 3; }));
    ASSERT_TRUE(QmlScene::processUntil([&] { return playerModel()->state() == StreamPlayerState::playing; }));
    const QImage shot = scene->window().grabWindow();
    int coloured = 0;
    for (int x = 0; x < 640; x += 16)
        coloured += shot.pixelColor(x, 90).saturation() > 60 ? 1 : 0;
    EXPECT_GT(coloured, 10) << "the test pattern's colour bars show";

    scene->environment().toggleModalCloser();
    EXPECT_FALSE(presenter->isPresenting());
    ASSERT_TRUE(QmlScene::processUntil([&] { return video() == nullptr; }));
}

TEST_F(PlayerCoverTest, aChannelWithoutAnAddressShowsThePlayerInItsErrorState) {
    auto channel = playertest::live();
    channel.url.clear();
    presenter->present(channel);
    ASSERT_TRUE(QmlScene::processUntil([&] { return playerModel() && playerModel()->hasState(); }));
    EXPECT_EQ(playerModel()->state(), StreamPlayerState::error);
    auto* overlay = overlayModel();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->playPauseSymbol(), QStringLiteral("play.fill"));
    EXPECT_TRUE(presenter->isPresenting());
}

TEST_F(PlayerCoverTest, theCloseButtonClosesThePlayer) {
    presenter->present(playertest::live());
    ASSERT_TRUE(QmlScene::processUntil([&] { return playerModel() != nullptr; }));
    auto* overlay = overlayModel();
    ASSERT_NE(overlay, nullptr);
    overlay->close();
    EXPECT_FALSE(presenter->isPresenting());
}

TEST_F(PlayerCoverTest, escapeClosesThePlayerAlsoWhileTheControlsAreHidden) {
    presenter->present(playertest::live());
    ASSERT_TRUE(QmlScene::processUntil([&] { return playerModel() != nullptr; }));
    scene->window().requestActivate();
    playerModel()->toggleControls();
    ASSERT_TRUE(playerModel()->shouldHideControls());
    QTest::keyClick(&scene->window(), Qt::Key_Escape);
    EXPECT_FALSE(presenter->isPresenting());
}

TEST_F(PlayerCoverTest, presentingAnotherChannelReplacesThePlayer) {
    presenter->present(playertest::live(QStringLiteral("First")));
    ASSERT_TRUE(QmlScene::processUntil([&] { return playerModel() != nullptr; }));
    const QPointer<PlayerViewModel> first = playerModel();
    presenter->present(playertest::live(QStringLiteral("Second")));
    ASSERT_TRUE(QmlScene::processUntil([&] { return playerModel() != nullptr && playerModel() != first; }));
    EXPECT_EQ(playerModel()->channel().name, QStringLiteral("Second"));
    // The first player goes (deleted later) with its channel unchanged.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
}

} // namespace
