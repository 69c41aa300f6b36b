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

// Every registered scene, sorted by name.
std::vector<ScreenshotScene> registeredScenes();
