#pragma once

#include <QSize>
#include <QString>
#include <functional>
#include <vector>

// One picture of the screenshot tour: a name ("live-channel-rows", the file is
// "<name>-<light|dark>.png"), the window size and the QML of the item shown. The QML may import
// Taloven (every view of the app, AppEnvironment with the demo stores) and TalovenDemo (the singleton
// `Demo`: demo channels by name). A root property `ready` (bool), when present, is awaited before
// the picture is taken; otherwise the tour waits until the picture stops changing.
//
// A scene that shows the keyboard focus (named "...-keyboard") has a root property `keys`, a list of
// Qt.Key values that the tour presses on its window, as a user would, once the scene is ready: the
// window is activated, the scene takes the focus as a screen of the app does (unless an open popup
// has it), and the picture is taken when it settles again. The tour fails unless a focus frame
// shows then (or a text field has the focus). An optional `keyFocus`, an objectName, names the item
// given the focus first, as a click would leave it, so that the keys start there:
//   readonly property string keyFocus: "channelsList"
//   readonly property var keys: [Qt.Key_Down]
// Every scene starts with the mouse in use: one scene's keys show no focus in the next.
struct ScreenshotScene {
    QString name;
    QSize size;
    QString qml;
};

// Each scene file registers its scenes with one static object:
//   const ScreenshotRegistration registration{{"my-screen", {480, 640}, R"qml(...)qml"}};
class ScreenshotRegistration {
public:
    explicit ScreenshotRegistration(ScreenshotScene scene);
};

// The scene under another name with these lines (its `keys`, its `keyFocus`) added to its root
// object, the first unindented line that opens a block:
//   const ScreenshotScene screen{"my-screen", {480, 640}, R"qml(...)qml"};
//   const ScreenshotRegistration plain{screen};
//   const ScreenshotRegistration keys{
//       withKeys(screen, "my-screen-keyboard", "readonly property var keys: [Qt.Key_Down]")};
ScreenshotScene withKeys(const ScreenshotScene& scene, const QString& name, const QString& properties);

// Every registered scene, sorted by name.
std::vector<ScreenshotScene> registeredScenes();
