/*
 * Registers the channel list scenes, plus the combined channels screen of one section shown plain
 * and with a search. The list scenes share one QML text: the narrow one changes only the size, the
 * scrolled one swaps the scroll offset by string replacement, and the keyboard ones add `keyFocus`
 * and `keys` through withKeys. A QML singleton `Tour` builds the Section value that the combined
 * screen needs.
 */
#include "../ScreenshotScene.hpp"
#include "app/Models/Channel.hpp"
#include "app/Models/Section.hpp"

#include <QObject>
#include <QQmlEngine>
#include <QVariant>

namespace {

// Makes the Section value of a demo channel's section, which the section channels screen takes.
class ChannelListTour : public QObject {
    Q_OBJECT
public:
    // Only the section id is taken from the channel; the name and lock come from the caller. For
    // example, Copper Meridian with "Everything" and false gives that channel's section id, named
    // Everything and unlocked.
    Q_INVOKABLE QVariant sectionOf(const QVariant& channel, const QString& name, bool isLocked) const {
        Section section;
        section.id = channel.value<Channel>().sectionId;
        section.name = name;
        section.isLocked = isLocked;
        return QVariant::fromValue(section);
    }
};

// Registered during static initialisation, before main makes any engine. The factory gives each
// engine its own instance, and the int only gives the call a place to run.
const int registered = qmlRegisterSingletonType<ChannelListTour>(
    "TalovenChannelListTour", 1, 0, "Tour",
    [](QQmlEngine*, QJSEngine*) -> QObject* { return new ChannelListTour; });

// The scroll is applied 300 ms after start, and `ready` follows 300 ms later, so the scrolled
// offset is in the picture. The channel names cover the demo picture server's cases: names
// beginning with "Unknown" get no poster address. The two long names test wrapping and cutting.
const char* listQml = R"qml(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Taloven
import TalovenDemo

Page {
    id: page
    property bool ready: false
    // How far the list is scrolled down once it is laid out.
    property real scrolledBy: 0
    Timer { id: settle; interval: 300; onTriggered: page.ready = true }
    GroupedChannelsBinding { id: binding }
    Timer {
        interval: 300
        running: true
        onTriggered: {
            list.list.contentY += page.scrolledBy;
            settle.start();
        }
    }
    ChannelTypeFilter { id: filter }
    header: ToolBar {
        Material.foreground: page.Material.foreground
        background: Rectangle { color: page.Material.backgroundColor }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            Label { Layout.fillWidth: true; text: "Everything"; font.bold: true; font.pixelSize: 18 }
            ChannelsViewToolbar { viewModel: list.viewModel }
        }
    }
    ChannelsView {
        id: list
        anchors.fill: parent
        channelsViewType: "combined"
        sectionName: "Everything"
        groupedChannels: binding
        channelType: filter
    }
    Component.onCompleted: binding.setChannelList(["Channel One", "News 24", "Sport Extra", "Refused Logo",
        "A Channel Without Guide Data Whose Name Is Long Enough To Wrap Onto Lines", "Copper Meridian", "Locked Film",
        "Unknown Film With A Title So Long That The Card Has To Cut It After Three Lines", "Hollow Tide",
        "Unknown Series"].map(name => Demo.channel(name)))
}
)qml";

// Kept as a named value so that withKeys can derive the keyboard scenes from it.
const ScreenshotScene channels{"channels-view", {900, 720}, listQml};
const ScreenshotRegistration channelsView{channels};
// The list's keys: the next live row, and a film's poster in the row of films.
const ScreenshotRegistration liveRowKeys{withKeys(channels, "channels-view-keyboard", R"qml(
readonly property string keyFocus: "channelsList"
readonly property var keys: [Qt.Key_Down]
)qml")};
// The count of Downs ties this scene to the rows that the channel list above produces. Changing
// those channels may leave the focus somewhere else.
const ScreenshotRegistration posterKeys{withKeys(channels, "channels-view-poster-keyboard", R"qml(
readonly property string keyFocus: "channelsList"
readonly property var keys: [Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Right]
)qml")};
// The same QML at 420 px wide, with no keyboard variant.
const ScreenshotRegistration channelsViewNarrow{{"channels-view-narrow", {420, 720}, listQml}};
// Scrolled down part of a row: the pinned header of the live section covers the rows passing under
// it.
const ScreenshotRegistration channelsViewScrolled{
    {"channels-view-scrolled", {900, 720},
     QString::fromLatin1(listQml).replace("property real scrolledBy: 0", "property real scrolledBy: 50")}};

// A StackView is the root so that the screen sits in a stack. With no `ready`, the tour waits
// until two grabs match.
const ScreenshotRegistration combinedChannelsView{{"combined-channels-view", {900, 720}, R"qml(
import QtQuick
import QtQuick.Controls
import Taloven
import TalovenDemo
import TalovenChannelListTour

StackView {
    ChannelTypeFilter { id: filter }
    initialItem: CombinedChannelsView {
        section: Tour.sectionOf(Demo.channel("Copper Meridian"), "Everything", false)
        channelType: filter
    }
}
)qml"}};

// The search text is set on completion, so the pictures compared already show the result of the
// search.
const ScreenshotRegistration combinedChannelsSearch{{"combined-channels-search", {640, 480}, R"qml(
import QtQuick
import QtQuick.Controls
import Taloven
import TalovenDemo
import TalovenChannelListTour

StackView {
    ChannelTypeFilter { id: filter }
    initialItem: CombinedChannelsView {
        section: Tour.sectionOf(Demo.channel("Copper Meridian"), "Everything", false)
        channelType: filter
        Component.onCompleted: viewModel.searchText = "nothing like this"
    }
}
)qml"}};

} // namespace

#include "ChannelLists.moc"
