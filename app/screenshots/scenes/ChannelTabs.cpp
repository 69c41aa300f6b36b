#include "../ScreenshotScene.hpp"
#include "app/Environment/AppEnvironment.hpp"
#include "app/Models/Channel.hpp"

#include <QObject>
#include <QQmlEngine>
#include <QVariant>
#include <qcoro/qcorotask.h>

namespace {

// Marks demo channels as favourites and as recently watched, through the app's channel store, and
// says when the writes are done.
class ChannelTabsTour : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool done READ done NOTIFY doneChanged)
public:
    explicit ChannelTabsTour(QQmlEngine* engine)
        : m_engine(engine) {}

    bool done() const { return m_done; }

    Q_INVOKABLE void prepare(const QVariantList& favourites, const QVariantList& recents) {
        if (m_started) {
            return;
        }
        m_started = true;
        write(favourites, recents);
    }

signals:
    void doneChanged();

private:
    QCoro::Task<> write(QVariantList favourites, QVariantList recents) {
        auto* store = AppEnvironment::of(m_engine)->channelsStore();
        for (const auto& value : favourites) {
            // Read again: another scene of the tour may have marked it already.
            auto read = store->getChannel(value.value<Channel>().id);
            const auto channel = co_await std::move(read);
            if (channel && !channel->isFavourite) {
                auto toggle = store->toggleFavourite(*channel, {});
                co_await std::move(toggle);
            }
        }
        for (const auto& value : recents) {
            auto save = store->saveRecent(value.value<Channel>(), 0);
            co_await std::move(save);
        }
        m_done = true;
        emit doneChanged();
    }

    QQmlEngine* m_engine;
    bool m_started = false;
    bool m_done = false;
};

const int registered = qmlRegisterSingletonType<ChannelTabsTour>(
    "TalovenChannelTabsTour", 1, 0, "Tour",
    [](QQmlEngine* engine, QJSEngine*) -> QObject* { return new ChannelTabsTour(engine); });

// A tab's screen as the root of its stack, once the demo favourites and recents are stored; the
// search text, when given, is typed in.
QString tab(const QString& screen, const QString& searchText) {
    return QStringLiteral(R"qml(
import QtQuick
import QtQuick.Controls
import Taloven
import TalovenDemo
import TalovenChannelTabsTour

Item {
    id: scene
    property bool ready: false

    Component.onCompleted: Tour.prepare(
        ["Channel One", "News 24", "Copper Meridian", "Hollow Tide"].map(name => Demo.channel(name)),
        ["Refused Logo", "Locked Film", "Sport Extra", "Channel One"].map(name => Demo.channel(name)))

    Loader {
        id: stack
        anchors.fill: parent
        active: Tour.done
        sourceComponent: StackView {
            initialItem: %1 {
                id: page
                Component.onCompleted: {
                    if ("%2".length > 0)
                        page.viewModel.searchText = "%2";
                }
            }
        }
    }
    Timer {
        interval: 800
        running: Tour.done
        onTriggered: scene.ready = true
    }
}
)qml")
        .arg(screen, searchText);
}

const ScreenshotRegistration favourites{
    {"favourite-channels-view", {900, 640}, tab("FavouriteChannelsView", "")}};
const ScreenshotRegistration favouritesNoMatch{
    {"favourite-channels-view-no-match", {900, 640}, tab("FavouriteChannelsView", "zzz")}};
const ScreenshotRegistration recents{{"recent-channels-view", {900, 640}, tab("RecentChannelsView", "")}};
const ScreenshotRegistration recentsNarrow{
    {"recent-channels-view-narrow", {420, 640}, tab("RecentChannelsView", "")}};
const ScreenshotRegistration searchRecents{
    {"search-channels-view-recents", {900, 640}, tab("SearchChannelsView", "")}};
const ScreenshotRegistration search{{"search-channels-view", {900, 640}, tab("SearchChannelsView", "e")}};

// The root view with the alert of a link to locked content the owner did not unlock.
const ScreenshotRegistration lockedAlert{{"home-view-locked-content", {900, 640}, R"qml(
import QtQuick
import Taloven

HomeView {
    id: home
    property bool ready: false

    Component.onCompleted: home.viewModel.showChannelIsLockedAlert = true
    Timer {
        interval: 800
        running: true
        onTriggered: home.ready = true
    }
}
)qml"}};

// The root view's keys: Tab from the playlists, where the keys start, to the tab bar. The news
// bulletin counts as seen, so that it stays closed. The view is made at the window's width, as the
// app's is: made at none, the Playlists tab would start in its one-column stack and keep the keys
// there.
const ScreenshotRegistration tabBarKeys{{"home-view-tab-bar-keyboard", {900, 640}, R"qml(
import QtQuick
import Taloven

FocusScope {
    id: scene
    property bool ready: false
    readonly property var keys: [Qt.Key_Tab]

    Component.onCompleted: AppEnvironment.homeStore.shouldShowOnBoarding()
    Loader {
        id: home
        anchors.fill: parent
        focus: true
        active: scene.width > 0
        sourceComponent: HomeView {}
    }
    Timer {
        interval: 800
        running: home.status === Loader.Ready
        onTriggered: scene.ready = true
    }
}
)qml"}};

} // namespace

#include "ChannelTabs.moc"
