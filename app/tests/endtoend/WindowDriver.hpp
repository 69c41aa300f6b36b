#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <Qt>
#include <functional>

class QQuickItem;
class QQuickWindow;

namespace endtoend {

// Drives a window as a user would: finds what it shows (by object name or by text), clicks and
// types through real mouse and key events delivered to the window, and waits for what follows.
// Every wait runs the event loop until its condition holds or the time-out passes (20 s by
// default: machines running tests are busy). Main thread only.
class WindowDriver {
public:
    static constexpr int defaultTimeout = 20000;

    explicit WindowDriver(QQuickWindow& window);

    QQuickWindow& window() const { return m_window; }

    // Runs the event loop until the condition holds; answers the condition.
    static bool waitUntil(const std::function<bool()>& condition, int timeout = defaultTimeout);

    // The first visible item of that object name in the visual tree (popups included), or null.
    QQuickItem* find(const QString& objectName) const;
    // Every visible item of that object name.
    QList<QQuickItem*> findAll(const QString& objectName) const;
    // The first visible item whose "text" is exactly this text (labels, buttons, menu items).
    QQuickItem* findText(const QString& text) const;
    // The first visible item of that object name, or of exactly that text, inside `scope`.
    static QQuickItem* findIn(QQuickItem* scope, const QString& objectName);
    static QQuickItem* findTextIn(QQuickItem* scope, const QString& text);
    // Every visible item of that object name inside `scope`.
    static QList<QQuickItem*> findAllIn(QQuickItem* scope, const QString& objectName);

    // Waits until such an item shows; null on time-out.
    QQuickItem* waitFor(const QString& objectName, int timeout = defaultTimeout) const;
    QQuickItem* waitForText(const QString& text, int timeout = defaultTimeout) const;
    // Waits for a text inside the visible item of that object name (a list, a column).
    QQuickItem* waitForTextIn(const QString& scopeName, const QString& text,
                              int timeout = defaultTimeout) const;
    // Waits until no visible item of that name is left.
    bool waitForGone(const QString& objectName, int timeout = defaultTimeout) const;

    // The "text" of the first visible item of that name; empty when none shows.
    QString textOf(const QString& objectName) const;

    // Clicks the item's centre with the left button, once it stands still inside the window
    // (transitions ended). False when it never did.
    bool click(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton);
    // Waits for the item (by object name, or by text), then clicks it.
    bool click(const QString& objectName);
    bool clickText(const QString& text);
    bool clickTextIn(const QString& scopeName, const QString& text);
    // A click at a point of the window.
    void clickAt(QPoint point, Qt::MouseButton button = Qt::LeftButton);

    // Clicks the field, waits for its keyboard focus, selects what it holds and types the text key
    // by key, as a keyboard would.
    bool type(QQuickItem* field, const QString& text);
    bool type(const QString& objectName, const QString& text);
    // A key press and release on the focused item of the window.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // The keyboard alone (the window active, see activate()):
    // Types the text key by key into the item that has the keyboard focus.
    void typeKeys(const QString& text);
    // The item that has the window's keyboard focus, or null.
    QQuickItem* focused() const;
    // The keyboard focus is on the item or on an item inside it.
    bool holdsFocus(const QQuickItem* item) const;
    // Waits until the visible item (of that name) holds the keyboard focus; false on time-out.
    bool waitForFocus(const QQuickItem* item, int timeout = defaultTimeout) const;
    bool waitForFocus(const QString& objectName, int timeout = defaultTimeout) const;
    // Waits for the visible item of that name, then presses Tab (Shift+Tab with `backwards`) until it
    // holds the keyboard focus, at most `presses` times; false when it never did.
    bool tabTo(const QString& objectName, bool backwards = false, int presses = 40);
    // The focus marks (FocusFrame) that show now; they show only while the keyboard is in use.
    QList<QQuickItem*> focusMarks() const;

    // Makes the window the active one, so that it receives keys.
    bool activate();

    // Saves a picture of the window (after letting transitions end) as <name>.png in the folder of
    // TALOVEN_SCREENSHOT_DIR, or in `fallbackFolder`. Returns its path; empty on failure.
    QString savePicture(const QString& name, const QString& fallbackFolder) const;

    // No modal popup above the item takes its clicks, and the popup it is in has opened.
    bool reachable(QQuickItem* item) const;

private:
    void typeCharacters(const QString& text);

    QQuickWindow& m_window;
};

} // namespace endtoend
