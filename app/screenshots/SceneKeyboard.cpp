#include "SceneKeyboard.hpp"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>

namespace {

void processFor(int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// Depth first, in the order the items are drawn, so the first of a list's rows comes first.
QQuickItem* firstShown(QQuickItem* item, const QString& objectName) {
    if (!item->isVisible()) {
        return nullptr;
    }
    if (item->objectName() == objectName) {
        return item;
    }
    for (auto* child : item->childItems()) {
        if (auto* found = firstShown(child, objectName)) {
            return found;
        }
    }
    return nullptr;
}

// FocusFrame is a QML type: its instances' class is named after it, and so is a base class of the
// shapes made from it (ToolButtonFocusFrame …).
bool isFocusFrame(const QQuickItem* item) {
    for (const auto* type = item->metaObject(); type; type = type->superClass()) {
        if (QString::fromLatin1(type->className()).startsWith(QLatin1String("FocusFrame_QMLTYPE"))) {
            return true;
        }
    }
    return false;
}

bool showsFrame(QQuickItem* item) {
    if (!item->isVisible()) {
        return false;
    }
    if (isFocusFrame(item)) {
        return true;
    }
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(), showsFrame);
}

QString keyText(int key) {
    switch (key) {
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Space:
        return QStringLiteral(" ");
    default:
        return {};
    }
}

} // namespace

SceneKeyboard::SceneKeyboard(QQuickWindow& window)
    : m_window(window) {}

void SceneKeyboard::useMouse() {
    const QPointF corner(0, 0);
    QMouseEvent press(QEvent::MouseButtonPress, corner, m_window.mapToGlobal(corner), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, corner, m_window.mapToGlobal(corner), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&m_window, &press);
    QCoreApplication::sendEvent(&m_window, &release);
}

bool SceneKeyboard::press(QQuickItem& scene) {
    m_failure.clear();
    const auto keys = scene.property("keys").toList();
    if (keys.isEmpty()) {
        return false;
    }
    // Items take the focus only in the active window, and the tour's windows are not activated
    // otherwise, so that no text cursor blinks in the other scenes.
    m_window.requestActivate();
    const QDeadlineTimer deadline(5000);
    while (!m_window.isActive() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    if (!m_window.isActive()) {
        m_failure = QStringLiteral("the window was not activated");
        return true;
    }
    // The scene has the focus as a screen has it in the app's window, and the view passes it on;
    // unless an item of it or an open popup has it already.
    auto* focused = m_window.activeFocusItem();
    if (!focused || focused->isAncestorOf(&scene)) {
        scene.forceActiveFocus(Qt::OtherFocusReason);
    }
    const auto focusName = scene.property("keyFocus").toString();
    if (!focusName.isEmpty()) {
        auto* item = find(focusName);
        if (!item) {
            m_failure = QStringLiteral("no item %1 shown").arg(focusName);
            return true;
        }
        item->forceActiveFocus(Qt::OtherFocusReason);
    }
    for (const auto& key : keys) {
        click(key.toInt());
    }
    return true;
}

bool SceneKeyboard::showsFocus() const {
    // A text field draws its focus itself.
    auto* focused = m_window.activeFocusItem();
    return showsFrame(m_window.contentItem()) || (focused && focused->inherits("QQuickTextInput"));
}

QQuickItem* SceneKeyboard::find(const QString& objectName) const {
    return firstShown(m_window.contentItem(), objectName);
}

void SceneKeyboard::click(int key) {
    const auto text = keyText(key);
    const auto modifiers = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(&m_window, &press);
    QCoreApplication::sendEvent(&m_window, &release);
    // Room for what the key starts: a scroll, a page, a popup.
    processFor(150);
}
