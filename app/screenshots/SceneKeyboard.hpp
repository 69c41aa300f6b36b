#pragma once

#include <QString>

class QQuickItem;
class QQuickWindow;

// The keys of a scene that shows the keyboard focus (its `keyFocus` and `keys`, see
// ScreenshotScene.hpp), sent to its window as a user's key presses. Main thread only.
class SceneKeyboard {
public:
    explicit SceneKeyboard(QQuickWindow& window);

    // A click on the still empty window: the engine's KeyboardNavigation outlives the scenes, and a
    // scene without keys must not show the focus that the one before left in use.
    void useMouse();
    // Gives the focus to the scene's `keyFocus` item, if any, and presses its `keys`. False when the
    // scene has no keys.
    bool press(QQuickItem& scene);
    // Whether a focus frame shows somewhere in the window, popups included, or a text field has the
    // focus.
    bool showsFocus() const;
    // Why press() could not do what the scene asked; empty when it could.
    QString failure() const { return m_failure; }

private:
    QQuickItem* find(const QString& objectName) const;
    void click(int key);

    QQuickWindow& m_window;
    QString m_failure;
};
