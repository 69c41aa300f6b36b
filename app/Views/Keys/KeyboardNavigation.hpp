#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The desktop's keyboard conventions for the app's windows, one instance per QML engine:
// - Return and Enter press the focused button, as Space does;
// - `inUse` tells whether the keyboard is what the user works with now (a navigation key or a
//   shortcut came after the last mouse press or touch), so that focus marks show only then;
// - what a key asks of a list or grid (ListKeys.qml), and Tab handed on from an item that would keep
//   it (a text area types a tab).
// Main thread only.
class KeyboardNavigation final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool inUse READ inUse NOTIFY inUseChanged)
    // The reason to give the keys to a control with: the keyboard's while it is in use, so that the
    // control shows its mark then and only then.
    Q_PROPERTY(int focusReason READ focusReason NOTIFY inUseChanged)
public:
    // Makes the engine's instance, which watches the application's events while the engine lives.
    static void install(QQmlEngine& engine);
    static KeyboardNavigation* of(QQmlEngine* engine);
    static KeyboardNavigation* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    bool inUse() const noexcept { return m_inUse; }
    int focusReason() const noexcept { return m_inUse ? Qt::TabFocusReason : Qt::OtherFocusReason; }

    // The ListKey::Action of a key press.
    Q_INVOKABLE int listKey(int key, int modifiers) const;
    // Tab and Shift+Tab (Backtab from a keyboard, Tab with Shift when synthesised) give the keys to the
    // next or the previous item of the focus chain from `item`; answers whether the key was one of them.
    Q_INVOKABLE bool handOnTab(QQuickItem* item, int key, int modifiers) const;

signals:
    void inUseChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyboardNavigation(QObject* parent);
    void setInUse(bool inUse);

    bool m_inUse = false;
};
