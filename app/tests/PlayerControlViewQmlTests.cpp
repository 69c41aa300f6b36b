#include "app/Views/Player/PlayerControlViewModel.hpp"
#include "app/Views/Player/PlayerViewModel.hpp"
#include "platform/media/ScriptedStreamPlayer.hpp"
#include "support/TestApplication.hpp"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(TalovenPlugin)

using platform::media::PlaybackSnapshot;
using platform::media::ScriptedStreamPlayer;
using platform::media::StreamPlayerState;

namespace {

Channel film() {
    Channel channel;
    channel.id = QUuid::createUuid();
    channel.name = QStringLiteral("A Film");
    channel.url = QStringLiteral("http://example.invalid/film.mkv");
    channel.channelType = TVKDB::ChannelType::vod;
    return channel;
}

// The overlay's QML over a player view-model fed by the scripted player, in an offscreen window.
class PlayerControlViewQmlTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::application();
        player.setChannelValue(QVariant::fromValue(film()));
        player.setModalCloser(false);
        engine = std::make_unique<QQmlEngine>();
        QQmlComponent component(engine.get(),
                                QUrl(QStringLiteral("qrc:/Taloven/Views/Player/PlayerControlView.qml")));
        root.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"player", QVariant::fromValue(&player)}})));
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        window = std::make_unique<QQuickWindow>();
        window->resize(800, 480);
        root->setParentItem(window->contentItem());
        root->setSize(QSizeF(800, 480));
        window->show();
        scripted.attach(player.proxy());
    }

    QQuickItem* item(const char* name) const {
        return root->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    bool shows(const char* name) const {
        auto* found = item(name);
        return found && found->isVisible();
    }

    // Made after the application.
    PlayerViewModel player;
    ScriptedStreamPlayer scripted;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> root;
};

TEST_F(PlayerControlViewQmlTest, loads) {
    EXPECT_TRUE(shows("closeButton"));
}

} // namespace
