/*
 * Builds a QML test scene in a fixed order: services from the settings lookup, an app environment
 * over them, then an engine carrying the URL interceptor, the image provider and that environment,
 * and then a window. load() turns QML text into the root item, parents it to the window's content
 * item and waits until the window is exposed; find() and renderFrame() work on that shown window.
 */
#include "QmlScene.hpp"

#include "TestApplication.hpp"
#include "app/Utilities/ImageResource.hpp"
#include "app/Utilities/ResourceImageProvider.hpp"
#include "app/Utilities/SymbolTable.hpp"
#include "platform/tests/support/ProcessUntil.hpp"

#include <QQmlComponent>
#include <QQuickStyle>
#include <iostream>
#include <qcoro/qcoroqml.h>

namespace testsupport {
namespace {

// Depth-first search in item order, the item itself checked first, so the first match is the
// highest and earliest one.
QQuickItem* findIn(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) {
        return item;
    }
    for (auto* child : item->childItems()) {
        if (auto* found = findIn(child, name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

QmlScene::QmlScene(AppStores stores, QSize size, DefaultServices::Lookup settings) {
    application();
    // The lambda runs once per process, and a style already named in QT_QUICK_CONTROLS_STYLE is
    // left as it is.
    static const bool styled = [] {
        if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE")) {
            QQuickStyle::setStyle(QStringLiteral("Material"));
        }
        return true;
    }();
    Q_UNUSED(styled);
    SymbolTable::ensureFontLoaded();
    QCoro::Qml::registerTypes();
    // With no lookup, every key answers no value, so no service is configured.
    if (!settings) {
        settings = [](std::string_view) {
            return std::optional<std::string>{};
        };
    }
    m_defaults = std::make_unique<DefaultServices>(std::move(settings));
    m_environment = std::make_unique<AppEnvironment>(*m_defaults, stores);
    m_engine = std::make_unique<QQmlEngine>();
    // The module's QML files live under qrc:/Taloven/ (Qt 6.4's default resource prefix).
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_engine->addUrlInterceptor(&m_urlInterceptor);
    m_engine->addImageProvider(QString::fromLatin1(ImageResource::providerId), new ResourceImageProvider);
    AppEnvironment::attach(*m_engine, *m_environment);
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(size);
}

// The item goes first, then the window that shows it, then the engine that made it.
QmlScene::~QmlScene() {
    delete m_root;
    m_window.reset();
    m_engine.reset();
}

bool QmlScene::load(const QString& qml) {
    delete m_root;
    m_root = nullptr;
    QQmlComponent component(m_engine.get());
    // The fixed URL is the base that relative URLs in the QML resolve against.
    component.setData(qml.toUtf8(), QUrl(QStringLiteral("qrc:/tests/Scene.qml")));
    auto* object = component.create();
    if (!object) {
        for (const auto& error : component.errors()) {
            std::cerr << error.toString().toStdString() << '\n';
        }
        return false;
    }
    m_root = qobject_cast<QQuickItem*>(object);
    // A root that is not an item cannot be shown, so it is deleted without printing any error.
    if (!m_root) {
        delete object;
        return false;
    }
    m_root->setParentItem(m_window->contentItem());
    m_root->setSize(m_window->size());
    m_window->show();
    // Waiting for exposure means the layouts and later frames run against the real window.
    processUntil([this] { return m_window->isExposed(); });
    return true;
}

QQuickItem* QmlScene::find(const QString& objectName) const {
    return findIn(m_window->contentItem(), objectName);
}

QObject* QmlScene::findObject(const QString& objectName) const {
    if (!m_root) {
        return nullptr;
    }
    if (m_root->objectName() == objectName) {
        return m_root;
    }
    return m_root->findChild<QObject*>(objectName);
}

bool QmlScene::renderFrame() {
    bool rendered = false;
    // Connecting before update() means the swap cannot be missed; disconnecting afterwards stops
    // the lambda from writing to the local once it is gone.
    const auto connection =
        QObject::connect(m_window.get(), &QQuickWindow::frameSwapped, [&rendered] { rendered = true; });
    m_window->update();
    const bool done = processUntil([&rendered] { return rendered; });
    QObject::disconnect(connection);
    return done;
}

bool QmlScene::processUntil(const std::function<bool()>& condition) {
    // The qualified name matters here: an unqualified call would find this member and call itself.
    return testsupport::processUntil(condition);
}

} // namespace testsupport
