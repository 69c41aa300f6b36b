#pragma once

// What the offscreen screen benchmarks share: a clock, a wait that keeps the event loop running,
// a walk of the item tree that finds the items of one name, and the scene put in its window.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QUrl>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace benchsupport {

using Clock = std::chrono::steady_clock;

inline double millisecondsSince(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

inline bool processUntil(const std::function<bool()>& condition, int timeoutMilliseconds) {
    const QDeadlineTimer deadline(timeoutMilliseconds);
    while (!condition() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return condition();
}

inline void collect(QQuickItem* item, const QString& name, std::vector<QQuickItem*>& found) {
    if (item->objectName() == name) {
        found.push_back(item);
    }
    for (auto* child : item->childItems()) {
        collect(child, name, found);
    }
}

// Makes the scene from its QML text and puts it in the window, filling it; null (the error printed)
// when the text does not load.
inline std::unique_ptr<QQuickItem> loadScene(QQmlEngine& engine, QQuickWindow& window, const char* qml,
                                             const QString& url) {
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(url));
    std::unique_ptr<QQuickItem> scene(qobject_cast<QQuickItem*>(component.create()));
    if (!scene) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return nullptr;
    }
    scene->setParentItem(window.contentItem());
    scene->setSize(window.size());
    return scene;
}

} // namespace benchsupport
