/*
 * Drives a QQuickWindow the way a user would: it finds items by object name or by text, waits for
 * them, and clicks and types into them with QTest events. Each lookup is a depth-first walk of
 * visible items from a root, which stops at the first match when only one item is asked for. Each
 * wait goes through waitUntil, which also deletes objects released with deleteLater before each
 * check. A click first passes reachable(), which walks the overlay's popups from the top down, and
 * a stillness check. Only then is input sent to the centre of an unmoved, enabled, uncovered item.
 */
#include "WindowDriver.hpp"

#include "platform/tests/support/ProcessUntil.hpp"
#include "support/FocusMarks.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace endtoend {

namespace {

void collect(QQuickItem* item, const std::function<bool(QQuickItem*)>& matches, QList<QQuickItem*>& found,
             bool firstOnly) {
    // A hidden item and everything under it is skipped; zero opacity or zero size does not hide an
    // item here, and click() checks size on its own.
    if (!item->isVisible()) {
        return;
    }
    if (matches(item)) {
        found.append(item);
        if (firstOnly) {
            return;
        }
    }
    for (auto* child : item->childItems()) {
        collect(child, matches, found, firstOnly);
        // After the first match, the remaining siblings are not walked, so the result is the first
        // item in depth-first, child order.
        if (firstOnly && !found.isEmpty()) {
            return;
        }
    }
}

QList<QQuickItem*> search(QQuickItem* root, const std::function<bool(QQuickItem*)>& matches, bool firstOnly) {
    QList<QQuickItem*> found;
    // A null root, such as a scope not found yet, gives an empty list.
    if (root) {
        collect(root, matches, found, firstOnly);
    }
    return found;
}

QQuickItem* first(const QList<QQuickItem*>& items) {
    return items.isEmpty() ? nullptr : items.constFirst();
}

// The popup (a Popup, Menu, Dialog...) whose item this is: the QObject parent of the overlay's child.
QObject* popupOf(QQuickItem* popupItem) {
    auto* popup = popupItem->parent();
    // A parent counts as a popup only when its type has a modal property; reachable() ignores
    // overlay children without such a parent.
    return popup && popup->metaObject()->indexOfProperty("modal") >= 0 ? popup : nullptr;
}

} // namespace

WindowDriver::WindowDriver(QQuickWindow& window)
    : m_window(window) {}

bool WindowDriver::waitUntil(const std::function<bool()>& condition, int timeout) {
    // Objects the app let go of with deleteLater() go at once, as in the app's own loop.
    return testsupport::processUntil(
        [&condition] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return condition();
        },
        std::chrono::milliseconds(timeout));
}

QQuickItem* WindowDriver::find(const QString& objectName) const {
    return first(search(
        m_window.contentItem(), [&](QQuickItem* item) { return item->objectName() == objectName; }, true));
}

QList<QQuickItem*> WindowDriver::findAll(const QString& objectName) const {
    return search(
        m_window.contentItem(), [&](QQuickItem* item) { return item->objectName() == objectName; }, false);
}

QQuickItem* WindowDriver::findText(const QString& text) const {
    return findTextIn(m_window.contentItem(), text);
}

QQuickItem* WindowDriver::findTextIn(QQuickItem* scope, const QString& text) {
    return first(search(
        scope,
        [&](QQuickItem* item) {
            const auto value = item->property("text");
            // Items without a text property give an invalid QVariant and never match, even when
            // the search is for an empty string.
            return value.isValid() && value.toString() == text;
        },
        true));
}

QQuickItem* WindowDriver::findIn(QQuickItem* scope, const QString& objectName) {
    return first(search(
        scope, [&](QQuickItem* item) { return item->objectName() == objectName; }, true));
}

QList<QQuickItem*> WindowDriver::findAllIn(QQuickItem* scope, const QString& objectName) {
    return search(
        scope, [&](QQuickItem* item) { return item->objectName() == objectName; }, false);
}

QQuickItem* WindowDriver::waitFor(const QString& objectName, int timeout) const {
    QQuickItem* found = nullptr;
    // Returns null on time-out, because the final check assigns its miss.
    waitUntil([&] { return (found = find(objectName)) != nullptr; }, timeout);
    return found;
}

QQuickItem* WindowDriver::waitForText(const QString& text, int timeout) const {
    QQuickItem* found = nullptr;
    waitUntil([&] { return (found = findText(text)) != nullptr; }, timeout);
    return found;
}

QQuickItem* WindowDriver::waitForTextIn(const QString& scopeName, const QString& text, int timeout) const {
    QQuickItem* found = nullptr;
    waitUntil(
        [&] {
            auto* scope = find(scopeName);
            // The scope is looked up again on every poll, so a scope that appears or is rebuilt
            // during the wait is still searched.
            return scope && (found = findTextIn(scope, text)) != nullptr;
        },
        timeout);
    return found;
}

bool WindowDriver::waitForGone(const QString& objectName, int timeout) const {
    // Gone means not found among visible items, so an item that is hidden but not deleted counts
    // as gone.
    return waitUntil([&] { return find(objectName) == nullptr; }, timeout);
}

QString WindowDriver::textOf(const QString& objectName) const {
    auto* item = find(objectName);
    return item ? item->property("text").toString() : QString();
}

bool WindowDriver::reachable(QQuickItem* item) const {
    // Popups live in the window's overlay, stacked in the order of its children: one above the
    // item's own (or any, for an item outside popups) takes the clicks when it is modal or while it
    // opens or closes.
    bool aboveItsPopup = true;
    // Example: a modal dialog stacked above a menu sets aboveItsPopup to false before the menu is
    // reached, so an item in the menu is unreachable. An item in the dialog itself is reachable
    // once the dialog has opened.
    for (auto* layer : m_window.contentItem()->childItems()) {
        if (!layer->inherits("QQuickOverlay")) {
            continue;
        }
        const auto stacked = layer->childItems();
        // Walks from the last child, stacked on top, down to the first.
        for (auto index = stacked.size() - 1; index >= 0; --index) {
            auto* popupItem = stacked[index];
            auto* popup = popupOf(popupItem);
            if (!popup || !popupItem->isVisible()) {
                continue;
            }
            if (popupItem == item || popupItem->isAncestorOf(item)) {
                // Only once it has opened (its enter transition ended).
                return aboveItsPopup && popup->property("opened").toBool();
            }
            // A modal one, or any in its transition (a menu or picker fading out).
            if (popup->property("modal").toBool() || !popup->property("opened").toBool()) {
                aboveItsPopup = false;
            }
        }
    }
    // An item inside no popup is reachable only when no visible modal or transitioning popup was
    // seen.
    return aboveItsPopup;
}

bool WindowDriver::click(QQuickItem* item, Qt::MouseButton button) {
    if (!item) {
        return false;
    }
    // Still for two looks in a row, enabled, inside the window and not under a modal popup: a
    // transition has ended.
    QPointF last(-1e9, -1e9);
    const QRectF inside(QPointF(0, 0), QSizeF(m_window.size()));
    const bool steady = waitUntil([&] {
        if (!item->isVisible() || !item->isEnabled() || item->width() <= 0 || item->height() <= 0 ||
            !reachable(item)) {
            return false;
        }
        const auto centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        // The centre must also lie inside the window, so an item scrolled or sliding out of view
        // is waited for instead of clicked.
        const bool still = centre == last && inside.contains(centre);
        last = centre;
        if (!still) {
            QTest::qWait(30);
        }
        return still;
    });
    if (!steady) {
        return false;
    }
    // Clicks the exact centre that the last two looks agreed on.
    clickAt(last.toPoint(), button);
    return true;
}

bool WindowDriver::click(const QString& objectName) {
    // A missing item makes waitFor return null after its time-out, and the click then returns
    // false.
    return click(waitFor(objectName));
}

bool WindowDriver::clickText(const QString& text) {
    return click(waitForText(text));
}

bool WindowDriver::clickTextIn(const QString& scopeName, const QString& text) {
    return click(waitForTextIn(scopeName, text));
}

void WindowDriver::clickAt(QPoint point, Qt::MouseButton button) {
    QTest::mouseClick(&m_window, button, Qt::NoModifier, point);
}

bool WindowDriver::type(QQuickItem* field, const QString& text) {
    // The window is activated first so the key events reach the focused field; a failed activation
    // or click ends the call.
    if (!activate() || !click(field)) {
        return false;
    }
    if (!waitUntil([&] { return field->hasActiveFocus(); })) {
        return false;
    }
    // Ctrl+A selects any existing text so the typed characters replace it; for empty text,
    // Backspace deletes the selection instead.
    key(Qt::Key_A, Qt::ControlModifier);
    if (!text.isEmpty()) {
        typeCharacters(text);
    } else {
        key(Qt::Key_Backspace);
    }
    // The field's text must end up exactly equal to the given text, so a field that filters or
    // reformats its input makes this time out.
    return waitUntil([&] { return field->property("text").toString() == text; });
}

void WindowDriver::typeCharacters(const QString& text) {
    for (const QChar character : text) {
        // ASCII goes as a real key press; other characters go as a key event with Key_unknown that
        // carries only the text, so they still reach the field.
        if (character.unicode() < 128) {
            QTest::keyClick(&m_window, character.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, &m_window, Qt::Key_unknown, QString(character), Qt::NoModifier);
        }
    }
}

bool WindowDriver::type(const QString& objectName, const QString& text) {
    return type(waitFor(objectName), text);
}

void WindowDriver::key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(&m_window, key, modifiers);
}

void WindowDriver::typeKeys(const QString& text) {
    typeCharacters(text);
}

QQuickItem* WindowDriver::focused() const {
    return m_window.activeFocusItem();
}

bool WindowDriver::holdsFocus(const QQuickItem* item) const {
    auto* focus = focused();
    return item && focus && (focus == item || item->isAncestorOf(focus));
}

bool WindowDriver::waitForFocus(const QQuickItem* item, int timeout) const {
    return waitUntil([&] { return item && item->isVisible() && holdsFocus(item); }, timeout);
}

bool WindowDriver::waitForFocus(const QString& objectName, int timeout) const {
    // find runs on every poll, and holdsFocus treats a missing item as not focused.
    return waitUntil([&] { return holdsFocus(find(objectName)); }, timeout);
}

bool WindowDriver::tabTo(const QString& objectName, bool backwards, int presses) {
    auto* target = waitFor(objectName);
    if (!target) {
        return false;
    }
    // Focus is checked before each press, so an already focused target needs none. With presses =
    // 3, at most three presses are made, then focus is checked once more before giving up.
    for (int pressed = 0; !holdsFocus(target); ++pressed) {
        if (pressed == presses) {
            return false;
        }
        if (backwards) {
            key(Qt::Key_Backtab, Qt::ShiftModifier);
        } else {
            key(Qt::Key_Tab);
        }
    }
    return true;
}

QList<QQuickItem*> WindowDriver::focusMarks() const {
    const auto frames = testsupport::shownFramesIn(m_window.contentItem());
    return QList<QQuickItem*>(frames.begin(), frames.end());
}

bool WindowDriver::activate() {
    if (!m_window.isActive()) {
        // Activation is requested only when needed; the wait still runs and returns at once for a
        // window already active.
        m_window.requestActivate();
    }
    return QTest::qWaitForWindowActive(&m_window, defaultTimeout);
}

QString WindowDriver::savePicture(const QString& name, const QString& fallbackFolder) const {
    // Let transitions end before the picture.
    QTest::qWait(300);
    const auto image = m_window.grabWindow();
    if (image.isNull()) {
        return {};
    }
    // The environment variable wins over the caller's folder. The path comes back empty when
    // grabbing or saving fails, and callers may ignore it.
    const auto folder = qEnvironmentVariable("TALOVEN_SCREENSHOT_DIR", fallbackFolder);
    const auto path = QDir(folder).filePath(name + QStringLiteral(".png"));
    return image.save(path) ? path : QString();
}

} // namespace endtoend
