// The screenshot tour: renders every registered scene offscreen, light and dark, into
// <folder>/<scene>-<light|dark>.png, the desktop's colour scheme (a scripted one) picking which. A
// developer tool; nothing of it ships in the app.
//   taloven_screenshots [folder] [scene ...]
#include "DemoApp.hpp"
#include "SceneKeyboard.hpp"
#include "ScreenshotScene.hpp"

#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <iostream>
#include <memory>

Q_IMPORT_QML_PLUGIN(TalovenPlugin)

namespace {

// Keeps the event loop running for the whole interval, so timers, bindings and rendering move on
// while the caller waits. It never returns early.
void wait(int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// The scene's `ready` when it has one and it is awaited; otherwise until two pictures 400 ms apart
// are the same.
QImage settledPicture(QQuickWindow& window, QObject& scene, bool awaitReady) {
    const QDeadlineTimer deadline(15000);
    // After keys, the caller passes false, so even a scene with `ready` is then judged by
    // comparing pictures.
    const bool hasReady = awaitReady && scene.metaObject()->indexOfProperty("ready") >= 0;
    // The first grab after 400 ms is the baseline that the next grab is compared with.
    wait(400);
    QImage last = window.grabWindow();
    while (!deadline.hasExpired()) {
        if (hasReady && scene.property("ready").toBool()) {
            // Another 200 ms lets the frame that follows `ready` be drawn before the grab.
            wait(200);
            return window.grabWindow();
        }
        wait(400);
        QImage next = window.grabWindow();
        // When `ready` exists, pictures are never compared, so only `ready` or the 15 s deadline
        // ends the loop.
        if (!hasReady && next == last) {
            return next;
        }
        last = std::move(next);
    }
    std::cerr << "  (did not settle in 15 s)\n";
    // On timeout the last grab is still returned and saved, and the scene is not counted as
    // failed.
    return last;
}

bool render(DemoApp& demo, const ScreenshotScene& scene, bool dark, const QDir& folder) {
    // The window is light or dark as the app's is: by the scheme the desktop asks for.
    demo.setColorScheme(dark ? platform::appearance::ColorScheme::dark
                             : platform::appearance::ColorScheme::light);
    // A new window is made for each picture and destroyed by windowObject when render returns.
    QQmlComponent windowComponent(&demo.engine());
    windowComponent.setData(
        QStringLiteral("import Taloven\nAppWindow { visible: true; width: %1; height: %2 }")
            .arg(scene.size.width())
            .arg(scene.size.height())
            .toUtf8(),
        QUrl(QStringLiteral("qrc:/screenshots/Window.qml")));
    std::unique_ptr<QObject> windowObject(windowComponent.create());
    auto* window = qobject_cast<QQuickWindow*>(windowObject.get());
    if (!window) {
        std::cerr << windowComponent.errorString().toStdString();
        return false;
    }
    QQmlComponent sceneComponent(&demo.engine());
    SceneKeyboard keyboard(*window);
    // useMouse is called before the scene exists, so its click lands on an empty window.
    keyboard.useMouse();
    sceneComponent.setData(scene.qml.toUtf8(),
                           QUrl(QStringLiteral("qrc:/screenshots/%1.qml").arg(scene.name)));
    // beginCreate lets the item be parented into the window before completeCreate, so its
    // Component.onCompleted handlers see their parent. Its size is set only afterwards.
    auto* content = qobject_cast<QQuickItem*>(sceneComponent.beginCreate(demo.engine().rootContext()));
    if (!content) {
        std::cerr << sceneComponent.errorString().toStdString();
        return false;
    }
    // The item is declared after windowObject, so it is deleted first on return.
    std::unique_ptr<QQuickItem> item(content);
    item->setParentItem(qvariant_cast<QQuickItem*>(windowObject->property("contentItem")));
    sceneComponent.completeCreate();
    item->setSize(scene.size);
    // For a scene without keys, press returns false and this first picture is the one saved.
    auto picture = settledPicture(*window, *item, true);
    bool focusShown = true;
    if (keyboard.press(*item)) {
        // What the keys start (a scroll, a page) settles; `ready` held already.
        picture = settledPicture(*window, *item, false);
        // A keyed scene fails when press reported a failure, or when neither a focus frame nor a
        // focused text field shows. The picture is saved either way.
        focusShown = keyboard.failure().isEmpty() && keyboard.showsFocus();
        if (!focusShown) {
            std::cerr << scene.name.toStdString() << ": no focus shown " << keyboard.failure().toStdString()
                      << '\n';
        }
    }
    // For example, the dark picture of `channels-view` is written to
    // <folder>/channels-view-dark.png.
    const auto path = folder.filePath(scene.name + (dark ? "-dark.png" : "-light.png"));
    if (!picture.save(path)) {
        std::cerr << "cannot write " << path.toStdString() << '\n';
        return false;
    }
    std::cout << path.toStdString() << '\n';
    // False for a missing focus, even though the file was written.
    return focusShown;
}

} // namespace

int main(int argc, char** argv) {
    // Defaults to offscreen so the tour needs no display, but a platform already set in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    std::unique_ptr<QTemporaryDir> runtime;
    // runtime lives until main returns, so the temporary folder exists for the whole run and is
    // removed afterwards.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtime = std::make_unique<QTemporaryDir>();
        qputenv("XDG_RUNTIME_DIR", runtime->path().toLocal8Bit());
    }
    QGuiApplication application(argc, argv);
    // The style is set before any QML that uses the controls is loaded.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    auto arguments = application.arguments().mid(1);
    // `taloven_screenshots out channels-view` writes into out and renders only channels-view. With
    // no arguments it uses build/screenshots and renders every scene.
    const QDir folder(arguments.isEmpty() ? QStringLiteral("build/screenshots") : arguments.takeFirst());
    if (!QDir().mkpath(folder.path())) {
        std::cerr << "cannot make " << folder.path().toStdString() << '\n';
        return 1;
    }
    DemoApp demo;
    bool ok = true;
    for (const auto& scene : registeredScenes()) {
        // Names are matched exactly; a name that matches no scene renders nothing.
        if (!arguments.isEmpty() && !arguments.contains(scene.name)) {
            continue;
        }
        // render is called before `&& ok` so that one failed picture does not skip the rest.
        ok = render(demo, scene, false, folder) && ok;
        ok = render(demo, scene, true, folder) && ok;
    }
    return ok ? 0 : 1;
}
