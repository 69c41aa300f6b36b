#include "PlayerInformationFixture.hpp"
#include "app/Views/Player/PlayerPresenter.hpp"
#include "platform/media/VlcInstance.hpp"
#include "support/QmlScene.hpp"

#include <QQmlEngine>
#include <gtest/gtest.h>

using platform::media::VlcInstance;
using testsupport::QmlScene;

namespace playerinformationtests {
namespace {

// The player opened as the app opens it: a channel handed to PlayerPresenter, presented by the
// cover over the real stores. The stores read on one thread, so a read the test starts after the
// opening answers after every read the opening started.
class PlayerOpening : public PlayerInformationFixture {
protected:
    PlayerOpening() {
        vlc = VlcInstance::shared({QStringLiteral("--aout=dummy")});
        AppStores stores;
        stores.channelsStore = &channels;
        stores.programmesStore = &programmes;
        stores.movieInfoStore = store.get();
        scene = std::make_unique<QmlScene>(stores, QSize(640, 360));
        scene->environment().setScreenReporter(&screenReporter);
        scene->environment().setNowPlayingCenter(&nowPlaying);
    }
    ~PlayerOpening() override {
        scene.reset();
        vlc->waitForQueuedJobs();
    }

    // Presents the channel and waits until the player is on screen.
    bool present(const Channel& channel) {
        if (!scene->load(QStringLiteral("import QtQuick\nimport Taloven\nItem { PlayerCover {} }"))) {
            return false;
        }
        auto* presenter = scene->engine().singletonInstance<PlayerPresenter*>(
            qmlTypeId("Taloven", 1, 0, "PlayerPresenter"));
        if (!presenter) {
            return false;
        }
        presenter->present(channel);
        return QmlScene::processUntil([&] {
            auto* view = scene->find(QStringLiteral("playerView"));
            return view && view->findChild<PlayerInformationModel*>();
        });
    }

    std::shared_ptr<VlcInstance> vlc;
    AsyncDatabase oneReader{*appDatabase, 1};
    ChannelsStore channels{oneReader, nullptr, [] {
                               return now();
                           }};
    ProgrammesStore programmes{oneReader, [] {
                                   return now();
                               }};
    std::unique_ptr<QmlScene> scene;
};

// One opening, one load: a failing read is read and logged once.
TEST_F(PlayerOpening, OpeningAChannelLoadsItsInformationOnce) {
    addBrokenProgramme("abc.news");
    auto channel = channelOf(abc);
    // No stream to open: the player shows its error state and plays nothing.
    channel.url.clear();
    ASSERT_TRUE(present(channel));

    EXPECT_ANY_THROW(testsupport::runTask(programmes.getCurrentProgramme(QStringLiteral("abc.news"))));
    const auto logged = errors();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged.front().rfind("getting player info by channel type \"Live\": ", 0), 0u)
        << logged.front();
    EXPECT_EQ(crashReporter.captured().size(), 1u);
}

} // namespace
} // namespace playerinformationtests
