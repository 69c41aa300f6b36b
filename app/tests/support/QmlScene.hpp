#pragma once

#include "app/Environment/AppEnvironment.hpp"
#include "app/Environment/DefaultServices.hpp"
#include "platform/images/PictureUrlInterceptor.hpp"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <functional>
#include <memory>

namespace testsupport {

// One offscreen window in the Material style holding a QML item made from text, with an
// AppEnvironment of the given stores (no services configured) attached to the engine, which keeps
// file and data addresses out of QML as the app's does. The QML may
// `import Taloven`; the test binary imports the module's plugin. Main thread only.
class QmlScene {
public:
    // `settings` configures the services (no addresses or credentials when empty).
    explicit QmlScene(AppStores stores = {}, QSize size = {480, 640}, DefaultServices::Lookup settings = {});
    ~QmlScene();

    // Makes the item (replacing an earlier one) and shows the window; false with the errors on
    // stderr when the QML does not load.
    bool load(const QString& qml);

    QQuickWindow& window() { return *m_window; }
    QQuickItem* root() const { return m_root; }
    QQmlEngine& engine() { return *m_engine; }
    AppEnvironment& environment() { return *m_environment; }

    // The first item of that object name, in the visual tree (popups included) or among QObject
    // children.
    QQuickItem* find(const QString& objectName) const;
    QObject* findObject(const QString& objectName) const;

    // Runs the event loop until the condition holds or 20 seconds pass; answers the condition.
    static bool processUntil(const std::function<bool()>& condition);
    // Renders one more frame: the layouts and positions pending before it are settled after it.
    bool renderFrame();

private:
    std::unique_ptr<DefaultServices> m_defaults;
    std::unique_ptr<AppEnvironment> m_environment;
    platform::images::PictureUrlInterceptor m_urlInterceptor;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem* m_root = nullptr;
};

} // namespace testsupport
