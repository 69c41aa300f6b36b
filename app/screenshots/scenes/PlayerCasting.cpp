#include "../ScreenshotScene.hpp"
#include "app/RendererDiscoverer.hpp"
#include "app/Views/Player/PlayerViewModel.hpp"
#include "platform/media/ScriptedStreamPlayer.hpp"

#include <QCoreApplication>
#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>

namespace {

// Stands in for the renderers this machine's network lacks: announces two to the player's own
// discoverer, hands its proxy to the scripted player (libVLC cannot take a renderer that does not
// exist) and casts to the first; then opens the renderer menu.
class DemoCasting : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void castAndOpenMenu(QQuickItem* playerView) {
        auto* discoverer = playerView->findChild<RendererDiscoverer*>();
        auto* model = playerView->findChild<PlayerViewModel*>();
        if (!discoverer || !model)
            return;
        m_player.attach(model->proxy());
        using platform::media::RendererItem;
        discoverer->rendererDiscovererItemAdded(RendererItem::scripted(QStringLiteral("Living Room TV"), 3));
        discoverer->rendererDiscovererItemAdded(RendererItem::scripted(QStringLiteral("Kitchen Speaker"), 1));
        discoverer->cast(QStringLiteral("Living Room TV"), model->proxy());
        if (auto* menu = playerView->findChild<QObject*>(QStringLiteral("renderersMenuList")))
            QMetaObject::invokeMethod(menu, "open");
    }

private:
    platform::media::ScriptedStreamPlayer m_player;
};

void registerDemoCasting() {
    qmlRegisterSingletonType<DemoCasting>(
        "TalovenDemoCasting", 1, 0, "DemoCasting",
        [](QQmlEngine*, QJSEngine*) -> QObject* { return new DemoCasting; });
}
Q_COREAPP_STARTUP_FUNCTION(registerDemoCasting)

// The player casting to a network renderer: the banner over the video, the blue casting symbol and
// the renderer menu open with the current renderer checked.
const ScreenshotRegistration playerCasting{{"player-casting", {800, 450}, R"qml(
import QtQuick
import Taloven
import TalovenDemo
import TalovenDemoCasting

PlayerView {
    id: player
    readonly property bool ready: viewModel.hasState && viewModel.showsCastingBanner

    channel: Demo.channel("Channel One")
    Connections {
        target: player.viewModel
        function onStateChanged() {
            if (!player.viewModel.showsCastingBanner)
                DemoCasting.castAndOpenMenu(player)
        }
    }
}
)qml"}};

} // namespace

#include "PlayerCasting.moc"
