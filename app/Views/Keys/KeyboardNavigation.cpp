#include "app/Views/Keys/KeyboardNavigation.hpp"

#include "app/Views/Keys/ListKey.hpp"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

constexpr const char* engineProperty = "talovenKeyboardNavigation";

bool isNavigationKey(int key) {
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Escape:
    case Qt::Key_Menu:
    case Qt::Key_F10:
        return true;
    default:
        return false;
    }
}

bool isReturn(const QKeyEvent& key) {
    return key.key() != Qt::Key_Space && ListKey::of(key.key(), key.modifiers()) == ListKey::Activate;
}

// The focused item when it is an enabled button (Button, RoundButton, TabButton, MenuItem …). A
// button that takes no focus of its own has it only as the current row of a list, whose keys act
// on the row (ListKeys).
QQuickItem* focusedButton(QObject* watched) {
    auto* window = qobject_cast<QQuickWindow*>(watched);
    auto* item = window ? window->activeFocusItem() : nullptr;
    if (!item || !item->inherits("QQuickAbstractButton") || !item->isEnabled() || !item->isVisible() ||
        item->property("focusPolicy").toInt() == Qt::NoFocus) {
        return nullptr;
    }
    return item;
}

} // namespace

KeyboardNavigation::KeyboardNavigation(QObject* parent)
    : QObject(parent) {
    QGuiApplication::instance()->installEventFilter(this);
}

void KeyboardNavigation::install(QQmlEngine& engine) {
    if (of(&engine)) {
        return;
    }
    engine.setProperty(engineProperty, QVariant::fromValue(new KeyboardNavigation(&engine)));
}

KeyboardNavigation* KeyboardNavigation::of(QQmlEngine* engine) {
    return engine ? engine->property(engineProperty).value<KeyboardNavigation*>() : nullptr;
}

KeyboardNavigation* KeyboardNavigation::create(QQmlEngine* engine, QJSEngine*) {
    if (engine && !of(engine)) {
        install(*engine);
    }
    auto* navigation = of(engine);
    if (navigation) {
        QJSEngine::setObjectOwnership(navigation, QJSEngine::CppOwnership);
    }
    return navigation;
}

int KeyboardNavigation::listKey(int key, int modifiers) const {
    return ListKey::of(key, Qt::KeyboardModifiers(modifiers));
}

bool KeyboardNavigation::handOnTab(QQuickItem* item, int key, int modifiers) const {
    const bool back = key == Qt::Key_Backtab || (key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier));
    if (!item || (!back && key != Qt::Key_Tab)) {
        return false;
    }
    if (auto* next = item->nextItemInFocusChain(!back)) {
        next->forceActiveFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    }
    return true;
}

void KeyboardNavigation::setInUse(bool inUse) {
    if (m_inUse != inUse) {
        m_inUse = inUse;
        emit inUseChanged();
    }
}

bool KeyboardNavigation::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        if (watched->isWindowType()) {
            setInUse(false);
        }
        break;
    case QEvent::Shortcut:
        // A shortcut's key press goes to the shortcut, not to the window: Ctrl+1 choosing a tab is
        // the keyboard at work as much as Tab is.
        setInUse(true);
        break;
    case QEvent::KeyPress: {
        if (!watched->isWindowType()) {
            break;
        }
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (isNavigationKey(key.key())) {
            setInUse(true);
        }
        if (!isReturn(key)) {
            break;
        }
        if (auto* button = focusedButton(watched)) {
            // The button takes a press of Space, its own key, so that it reacts as it does to
            // Space (pressed, released, clicked). A held key presses once.
            if (!key.isAutoRepeat()) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
                QCoreApplication::sendEvent(button, &press);
                QCoreApplication::sendEvent(button, &release);
            }
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
